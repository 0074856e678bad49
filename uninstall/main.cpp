/*
 * Runs the close request once and exits with 0 whatever the outcome.
 */
#include "uninstall/UnInstallApp.h"

int main()
{
    CUnInstallApp theApp;
    theApp.InitInstance();
    return 0;
}
