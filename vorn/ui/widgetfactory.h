#ifndef VORN_UI_WIDGETFACTORY_H
#define VORN_UI_WIDGETFACTORY_H

#include <string>
#include <vector>

#include "vorn/designpatterns/factory/factory.h"
#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {
namespace ui {

class CWidget;

namespace impl {

// The caller owns what a maker creates, except where a maker says otherwise.
typedef CFactory< std::string, CWidget >::CGenericMaker IGenericMaker;

// Answers the desktop singleton; the caller must not delete it.
class CDesktopFactoryMaker : public IGenericMaker
{
public:
	CWidget* Create() override;
};

} // end of namespace impl

// The widget classes by name. Every class registers itself during static
// initialization; the first maker under a name stays.
class CWidgetFactory : public CStaticSingleton< CWidgetFactory >, public CFactory< std::string, CWidget >
{
public:
	template <class W>
	void RegisterWidget(const std::string& name)
	{
		RegisterMaker( name, new CTemplateMaker< W > );
	}

	// Takes the maker over; one under a name already present is deleted. A
	// null maker is ignored.
	void RegisterMaker(const std::string& name, impl::IGenericMaker* maker)
	{
		if( maker != nullptr )
			CFactory::RegisterMaker( name, maker );
	}

	// In name order.
	std::vector< std::string > GetNames() const { return GetKeys(); }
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
