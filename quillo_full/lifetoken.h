#ifndef QUILLO_LIFETOKEN_H
#define QUILLO_LIFETOKEN_H

#include <memory>

namespace quillo {

// What a handle keeps to learn whether the level object it was made for is
// still there: an object deleted (erased, re-made on another body, or gone
// with the level) reads as gone, also when a new object has taken its
// address. A watch made empty watches nothing and reads as gone.
class CLifeWatch
{
public:
	CLifeWatch() {}

	bool IsAlive() const { return !myToken.expired(); }
	// Whether both watch the same object's life (or both watch nothing).
	bool Watches(const CLifeWatch& other) const { return !myToken.owner_before( other.myToken ) && !other.myToken.owner_before( myToken ); }

private:
	friend class CLifeToken;
	explicit CLifeWatch(const std::shared_ptr< char >& token) : myToken( token ) {}

	std::weak_ptr< char > myToken;
};

// A member of a level object that handles watch (CLifeWatch): it lives and
// dies with the object. It is made once per object and never copied.
class CLifeToken
{
public:
	CLifeToken() : myToken( std::make_shared< char >( 0 ) ) {}

	CLifeWatch Watch() const { return CLifeWatch( myToken ); }

private:
	CLifeToken(const CLifeToken&) = delete;
	CLifeToken& operator=(const CLifeToken&) = delete;

	std::shared_ptr< char > myToken;
};

} // end of namespace quillo

#endif
