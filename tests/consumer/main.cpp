// Builds against the targets alone: include paths and libraries come with them.
#include "gauge/Rondex.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    rondex::TRondex gauge;
    gauge.SetPosition(42);
    return gauge.grab().isNull() || gauge.Position() != 42 ? 1 : 0;
}
