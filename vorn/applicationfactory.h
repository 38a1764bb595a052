#ifndef VORN_APPLICATIONFACTORY_H
#define VORN_APPLICATIONFACTORY_H

#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {

class CConsole;
class CConsoleBridge;
class CLog;

// Owns the main console and makes a private console for every task that has
// commands of its own.
class CApplicationFactory : public CStaticSingleton<CApplicationFactory>
{
public:
	template <class T>
	class CTemplateMaker
	{
	public:
		virtual ~CTemplateMaker() {}
		virtual T* Create() = 0;
	};

	template <class T>
	class CConsoleMaker : public CTemplateMaker<CConsole>
	{
	public:
		CConsole* Create() override { return new T; }
	};

	CApplicationFactory();
	// Deletes the main console and the log.
	~CApplicationFactory() override;

	// The main console, made on first use and attached to the basic
	// commands.
	CConsole* GetConsole();
	// A new console, owned by the caller, attached to no namespace.
	CConsole* CreateConsole();
	CLog* GetLog();

private:
	CConsole* myConsole;
	CTemplateMaker<CConsole>* myConsoleMaker;
};

} // namespace vorn

#endif
