#include "quillo_full/locales.h"

#include <fstream>

#include "quillo_full/options/globaloptions.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/localization/localization.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const char* const LOCALE_FOLDER = "data/locales/";
const char* const LOCALE_ROOT = "LocalizationData";
const char* const NAME_MARKER = "language=\"";
const char* const FALLBACK_LANGUAGE = "en";

struct CLocaleState
{
	// Whether the locales were started. Kept apart from the names, so that
	// an installation without any language file is not searched again at
	// every Localize.
	bool started = false;
	std::string language;
	std::map< std::string, std::string > names;
};

CLocaleState& State()
{
	static CLocaleState state;
	return state;
}

// The code becomes part of a file name: only two lowercase letters pass.
std::string CheckedLanguage(const std::string& code)
{
	if( IsLanguageCode( code ) )
		return code;
	vorn::CLog::GetSingleton()->Error() << "Locales: the language is not a code of two lowercase letters, using "
		<< FALLBACK_LANGUAGE << std::endl;
	return FALLBACK_LANGUAGE;
}

void LoadLanguage()
{
	vorn::LoadObjectFromXmlFile( *vorn::CLocalization::GetSingleton(), LocaleFileName( State().language ), LOCALE_ROOT );
}

void LogLocales(const std::vector< std::string >& codes)
{
	vorn::CLog* log = vorn::CLog::GetSingleton();
	log->Print( "Locales: \n" );
	for( const std::string& code : codes )
		log->Print( "  " + code + "\n" );
	log->Print( "Locales done\n" );
}

void InitLocales()
{
	CLocaleState& state = State();
	state.started = true;
	// One search of the folder serves the log and the names.
	const std::vector< std::string > codes = ListLocales();
	LogLocales( codes );
	for( const std::string& code : codes )
		state.names.insert( std::make_pair( code, ReadLocaleDisplayName( LocaleFileName( code ) ) ) );
	state.language = CheckedLanguage( GameOptions().language );
	LoadLanguage();
}

} // end of anonymous namespace

std::string LocaleFileName(const std::string& code)
{
	return LOCALE_FOLDER + code + ".xml";
}

std::string Localize(const std::string& key)
{
	if( !State().started )
		InitLocales();
	return vorn::CLocalization::GetSingleton()->GetString( key );
}

void SetLanguage(const std::string& code)
{
	State().language = CheckedLanguage( code );
	LoadLanguage();
}

std::string GetLanguage()
{
	return State().language;
}

const std::map< std::string, std::string >& GetLocaleNames()
{
	return State().names;
}

std::vector< std::string > ListLocales()
{
	std::vector< std::string > codes;
	std::string code( 2, 'a' );
	for( char first = 'a'; first <= 'z'; ++first )
	{
		for( char second = 'a'; second <= 'z'; ++second )
		{
			code[ 0 ] = first;
			code[ 1 ] = second;
			if( vorn::CFileSystemUtils::FileExists( LocaleFileName( code ) ) )
				codes.push_back( code );
		}
	}
	return codes;
}

std::string ReadLocaleDisplayName(const std::string& file)
{
	vorn::readablefile::CInputFile stream( file );
	std::string line;
	while( stream && std::getline( stream, line ) )
	{
		if( line.find( NAME_MARKER ) == std::string::npos )
			continue;
		// A marker at the very start leaves an empty first piece, which is
		// dropped: such a line names nothing.
		const std::vector< std::string > pieces = vorn::Split( NAME_MARKER, line );
		if( pieces.size() < 2 )
			continue;
		const std::string::size_type quote = pieces[ 1 ].find( '"' );
		if( quote != std::string::npos )
			return pieces[ 1 ].substr( 0, quote );
	}
	return std::string();
}

void ResetLocales()
{
	State() = CLocaleState();
}

} // end of namespace quillo
