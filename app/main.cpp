/*
 * Creates the QApplication, which takes its own options out of argv, before RunProgram() reads the
 * rest.
 */
#include <QApplication>

#include "app/RunProgram.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return RunProgram(app, argv);
}
