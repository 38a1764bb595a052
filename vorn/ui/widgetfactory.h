#ifndef VORN_UI_WIDGETFACTORY_H
#define VORN_UI_WIDGETFACTORY_H

#include <map>
#include <string>
#include <vector>

#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {
namespace ui {

class CWidget;

namespace impl {

class IGenericMaker
{
public:
	virtual ~IGenericMaker() {}
	// The caller owns the result, except where a maker says otherwise.
	virtual CWidget* Create() = 0;
};

template <class W>
class CGenericMakerImpl : public IGenericMaker
{
public:
	CWidget* Create() override { return new W; }
};

// Answers the desktop singleton; the caller must not delete it.
class CDesktopFactoryMaker : public IGenericMaker
{
public:
	CWidget* Create() override;
};

} // end of namespace impl

// The widget classes by name. Every class registers itself during static
// initialization; the first maker under a name stays.
class CWidgetFactory : public CStaticSingleton< CWidgetFactory >
{
public:
	~CWidgetFactory() override;

	template <class W>
	void RegisterWidget(const std::string& name)
	{
		RegisterMaker( name, new impl::CGenericMakerImpl< W > );
	}

	// Takes the maker over; one under a name already present is deleted.
	void RegisterMaker(const std::string& name, impl::IGenericMaker* maker);

	impl::IGenericMaker* GetMaker(const std::string& name) const;
	std::vector< std::string > GetNames() const;

private:
	std::map< std::string, impl::IGenericMaker* > myMakers;
};

template <class W>
class CWidgetRegistration
{
public:
	explicit CWidgetRegistration(const std::string& name)
	{
		CWidgetFactory::GetSingleton()->RegisterWidget< W >( name );
	}
};

} // end of namespace ui
} // end of namespace vorn

#endif
