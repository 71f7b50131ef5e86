// SPDX-License-Identifier: GPL-3.0-or-later
// A pointer for a Wayland compositor without input devices (headless sway): a virtual pointer through the
// wlr-virtual-pointer-unstable-v1 protocol, driven by lines on standard input, one command a line:
//     move X Y     moves the pointer to X, Y in the output layout (of the size given on the command line)
//     click X Y    moves there, then presses and releases the left button
// It prints "ready" once the pointer exists and "done" after each command, and ends with its input.
//
// Usage: vandrell-virtual-pointer LAYOUT_WIDTH LAYOUT_HEIGHT
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The two interfaces of the protocol, written out as its XML describes them (Debian ships no copy of it):
// requests in their order, since a request is sent by its index.
const wl_interface *noTypes[5] = {};
const wl_message pointerRequests[] = {
    {"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
    {"frame", "", noTypes},       {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes},
};
const wl_interface pointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, pointerRequests, 0, nullptr};
const wl_interface *createTypes[] = {&wl_seat_interface, &pointerInterface};
const wl_message managerRequests[] = {
    {"create_virtual_pointer", "?on", createTypes},
    {"destroy", "", noTypes},
};
const wl_interface managerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, managerRequests, 0, nullptr};

enum PointerRequest : uint32_t { MotionAbsolute = 1, Button = 2, Frame = 4 };
constexpr uint32_t leftButton = 0x110; // BTN_LEFT
constexpr uint32_t pressed = 1;
constexpr uint32_t released = 0;

struct Globals {
    wl_seat *seat = nullptr;
    wl_proxy *manager = nullptr;
};

void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, managerInterface.name) == 0)
        globals->manager = static_cast<wl_proxy *>(wl_registry_bind(registry, name, &managerInterface, 1));
}

void globalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {global, globalRemove};

uint32_t now()
{
    static const auto start = std::chrono::steady_clock::now();
    return uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LAYOUT_WIDTH LAYOUT_HEIGHT\n", argv[0]);
        return 2;
    }
    const uint32_t width = uint32_t(std::strtoul(argv[1], nullptr, 10));
    const uint32_t height = uint32_t(std::strtoul(argv[2], nullptr, 10));

    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "the compositor offers no virtual pointers\n");
        return 1;
    }
    auto *pointer = wl_proxy_marshal_flags(globals.manager, 0, &pointerInterface, 1, 0, globals.seat, nullptr);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);

    const auto send = [&](PointerRequest request, auto... arguments) {
        wl_proxy_marshal_flags(pointer, request, nullptr, 1, 0, arguments...);
    };
    const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); };
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        uint32_t x = 0;
        uint32_t y = 0;
        if (!(words >> command >> x >> y) || (command != "move" && command != "click")) {
            std::fprintf(stderr, "not a command: %s\n", line.c_str());
            continue;
        }
        send(MotionAbsolute, now(), x, y, width, height);
        send(Frame);
        wl_display_roundtrip(display);
        if (command == "click") {
            pause();
            send(Button, now(), leftButton, pressed);
            send(Frame);
            wl_display_roundtrip(display);
            pause();
            send(Button, now(), leftButton, released);
            send(Frame);
            wl_display_roundtrip(display);
        }
        std::printf("done\n");
        std::fflush(stdout);
    }
    wl_proxy_marshal_flags(pointer, 8, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
