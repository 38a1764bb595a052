#ifndef QUILLO_USERID_H
#define QUILLO_USERID_H

#include <string>

namespace quillo {

// The installation's user id: the text the level editor writes as a level's
// author ("UID"). It lives in "userid.txt" of the per-user application-data
// folder, scrambled, and is tied to that file: a file that is missing,
// edited, touched or copied from another user's folder gets a new id.
//
// All of this is tamper-evidence against accidents, not protection: the key
// ships with the program, so anyone can make a file that passes. Nothing may
// trust a level's author id for identity.

// The user id file, relative to the per-user application-data folder.
extern const char* const USER_ID_FILE;

// The user id, read or made on the first call of a run and cached.
std::string GetUserId();
// The cache that GetUserId fills; empty until then.
std::string& GetUserIdCache();

// The id of the user id file when it is valid, else the id of a new file.
std::string LoadOrCreateUserId();
// Makes a new id, writes the file and answers the id (also when the file
// cannot be written: the id then serves this run).
std::string CreateUserIdFile();

// A stamp YYMMDDhhmm as minutes that grow with time (a month of 31 days, a
// year of 21 such months); -1 for a text that is not ten digits.
int UserIdStampToMinutes(const std::string& stamp);

// The key the record is scrambled with, and the stamp whose files are
// accepted whatever their modification time (within USER_ID_STAMP_TOLERANCE
// minutes). Both are fixed for good: changing them makes every user id file
// invalid.
const std::string& GetUserIdKey();
extern const char* const USER_ID_REFERENCE_STAMP;
const int USER_ID_STAMP_TOLERANCE = 3;

} // end of namespace quillo

#endif
