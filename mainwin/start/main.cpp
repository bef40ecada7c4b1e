/*
 * The program's entry point: it passes the untouched command line to KavEdMain and returns its
 * result as the exit code.
 */
#include "mainwin/start/kaved_entry.h"

int main(int argc, char** argv) { return KavEdMain(argc, argv); }
