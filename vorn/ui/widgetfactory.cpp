#include "vorn/ui/widgetfactory.h"

#include "vorn/ui/desktopwidget.h"

namespace vorn {
namespace ui {

namespace impl {

CWidget* CDesktopFactoryMaker::Create()
{
	return CDesktopWidget::GetSingleton();
}

} // end of namespace impl

namespace {

CWidgetRegistration< CWidget > ourRegistration( "CWidget" );

} // end of anonymous namespace

CWidgetFactory::~CWidgetFactory()
{
	while( !myMakers.empty() )
	{
		delete myMakers.begin()->second;
		myMakers.erase( myMakers.begin() );
	}
}

void CWidgetFactory::RegisterMaker(const std::string& name, impl::IGenericMaker* maker)
{
	if( maker == nullptr )
		return;
	// The registry never replaces an entry; the refused maker would be lost
	// otherwise.
	if( !myMakers.insert( std::make_pair( name, maker ) ).second )
		delete maker;
}

impl::IGenericMaker* CWidgetFactory::GetMaker(const std::string& name) const
{
	std::map< std::string, impl::IGenericMaker* >::const_iterator found = myMakers.find( name );
	return found == myMakers.end() ? nullptr : found->second;
}

std::vector< std::string > CWidgetFactory::GetNames() const
{
	std::vector< std::string > names;
	for( const std::pair< const std::string, impl::IGenericMaker* >& entry : myMakers )
		names.push_back( entry.first );
	return names;
}

} // end of namespace ui
} // end of namespace vorn
