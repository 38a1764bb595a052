#ifndef VORN_UTILS_SHAREDLIBRARY_SHAREDLIBRARY_H
#define VORN_UTILS_SHAREDLIBRARY_SHAREDLIBRARY_H

#include <string>

namespace vorn {

// A library the program opens itself when it first needs it, instead of being
// linked with it, and the functions looked up in it. What fails is written to
// the log with the library's part in the program and what the program does
// without it:
//   "The web library could not be loaded (<why>); the game stays offline"
//   "The web library <file> has no <function>; the game stays offline"
//
// The library is closed again when this goes, unless Keep was called: do
// that once every function the caller needs has been found.
class CSharedLibrary
{
public:
	// role: the library's part, as the log names it ("web library");
	// without: what the program does when it cannot be used.
	CSharedLibrary( const char* fileName, const char* role, const char* without );
	~CSharedLibrary();

	CSharedLibrary( const CSharedLibrary& ) = delete;
	CSharedLibrary& operator=( const CSharedLibrary& ) = delete;

	// Looks up the function by name into function (typed by the caller from
	// the library's own header). When it is missing, the log says so, the
	// library is closed and the answer is false; when the library is not open
	// (its opening already logged why), the answer is false.
	template< class Function >
	bool Find( const char* name, Function& function )
	{
		function = reinterpret_cast< Function >( FindSymbol( name ) );
		return function != nullptr;
	}

	// Leaves the library open until the program ends.
	void Keep() { myHandle = nullptr; }

	// Writes a failure after the library was found ("could not be made
	// ready (7)") in the same form: "The <role> <file> <what>; <without>".
	void LogFailure( const std::string& what ) const;

private:
	void* FindSymbol( const char* name );
	void Close();

	void* myHandle;
	const char* myFileName;
	const char* myRole;
	const char* myWithout;
};

} // end of namespace vorn

#endif
