// The renderer's half of the shared-buffer tests, in a process of its own.
// Started with a semaphore key, a width and a height, it creates a buffer
// for that page, prints "name <path>", and then obeys lines on standard
// input: "paint <argb in hex>" (the whole page in one colour), "hold" and
// "release" (the semaphore), "quit". Each command is acknowledged by a line.
#include "MemoryMappedFile.h"

#include <QColor>
#include <QCoreApplication>
#include <QSize>
#include <QSystemSemaphore>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: buffer_peer KEY WIDTH HEIGHT\n";
        return 2;
    }
    QSystemSemaphore semaphore(argv[1], 1, QSystemSemaphore::Create);
    const QSize size(std::stoi(argv[2]), std::stoi(argv[3]));
    const std::unique_ptr<MemoryMappedFile> buffer(
        MemoryMappedFile::mapMemory(MemoryMappedFile::fileSizeFor(size.width(), size.height())));
    std::cout << "name " << buffer->name().toStdString() << std::endl;

    std::string command;
    while (std::cin >> command) {
        if (command == "paint") {
            std::string colour;
            std::cin >> colour;
            const QRgb argb = static_cast<QRgb>(std::stoul(colour, nullptr, 16));
            const bool painted = buffer->paint(semaphore, size, [argb](QImage& pixels) { pixels.fill(argb); });
            std::cout << (painted ? "painted" : "not painted") << std::endl;
        } else if (command == "hold") {
            semaphore.acquire();
            std::cout << "held" << std::endl;
        } else if (command == "release") {
            semaphore.release();
            std::cout << "released" << std::endl;
        } else if (command == "quit") {
            break;
        }
    }
    return 0;
}
