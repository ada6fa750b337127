#include "Startup.h"

int main(int argc, char **argv) { return rb::RunRenbanker(argc, argv); }
