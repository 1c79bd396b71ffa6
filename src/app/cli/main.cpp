// cendral-cli: the window's logic without windows.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::puts("cendral-cli: uso: cendral-cli demo ARCHIVO [--escala N]");
    return 0;
}
