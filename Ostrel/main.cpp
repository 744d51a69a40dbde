/*
 * Passes the command line to the launcher and returns its exit status.
 */
#include "AccountLauncher.h"

int main(int argc, char *argv[])
{
    return AccountLauncher(argc, argv).run();
}
