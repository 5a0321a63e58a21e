// kva-setup: the entry point, nothing else.
#include "StartUp.h"

int main(int argc, char** argv)
{
    return RunSetupWizard(argc, argv);
}
