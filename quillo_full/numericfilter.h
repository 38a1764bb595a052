#ifndef QUILLO_NUMERICFILTER_H
#define QUILLO_NUMERICFILTER_H

namespace quillo {

// Easing: maps the linear progress t of a tween (0 at its start, 1 at its
// end) to the progress the tween really uses. Animations keep a plain
// pointer; a filter is never owned by the animations that use it.
class INumericFilter
{
public:
	virtual ~INumericFilter() {}
	// With clamp the result (not t) is held to [0, 1].
	virtual float Filter( float t, bool clamp ) const = 0;
	virtual int GetType() const { return 0; }
};

// Starts and stops softly: 0.5 + 0.5 sin((t - 0.5) pi).
class CFilterSinSmooth : public INumericFilter
{
public:
	float Filter( float t, bool clamp ) const override;
	int GetType() const override { return 1; }
};

// Out and back: 1 - (2t - 1)^2 reaches the end value at mid-time and comes
// back to the start value at the end.
class CFilterUpNDown : public INumericFilter
{
public:
	float Filter( float t, bool clamp ) const override;
	int GetType() const override { return 2; }
};

// Stays at the start until the wait point, then runs linearly to the end.
class CFilterWaitTill : public INumericFilter
{
public:
	explicit CFilterWaitTill( float wait ) : myWait( wait ) {}
	float Filter( float t, bool clamp ) const override;
	int GetType() const override { return -1; }

	void SetWait( float wait ) { myWait = wait; }
	float GetWait() const { return myWait; }

private:
	float myWait;
};

// The shared filter of a type code: 1 the smooth sine, 2 the up and down,
// null (a linear tween) for every other code. The same pointer every time;
// it lives until the process ends.
INumericFilter* GetNumericFilter( int type );

} // end of namespace quillo

#endif
