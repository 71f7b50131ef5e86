// SPDX-License-Identifier: GPL-3.0-or-later
// Real input for KWin's Wayland session run headless (kwin_wayland --virtual has no input devices): KWin's
// org_kde_kwin_fake_input protocol, with a client generated from the protocol's XML, driven by lines on standard
// input, one command a line:
//     move X Y     moves the pointer to X, Y in the desktop's coordinates
//     click X Y    moves there, then presses and releases the left button
//     type TEXT    presses and releases the keys of TEXT (lower-case letters, digits and '.')
//     key NAME     presses and releases Return or Escape
// It prints "ready" once KWin has taken its request to send input and "done" after each command, and ends with
// its input.
#include <fake-input-client-protocol.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr uint32_t leftButton = 0x110; // BTN_LEFT
constexpr uint32_t pressed = 1;
constexpr uint32_t released = 0;
// pointer_motion_absolute came with version 3, keyboard_key with version 4.
constexpr uint32_t versionNeeded = 4;

// Linux key codes (linux/input-event-codes.h) of the keys that can be typed.
const std::map<char, uint32_t> keyOfCharacter = {
    {'1', 2},  {'2', 3},  {'3', 4},  {'4', 5},  {'5', 6},  {'6', 7},  {'7', 8},  {'8', 9},  {'9', 10}, {'0', 11},
    {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21}, {'u', 22}, {'i', 23}, {'o', 24}, {'p', 25},
    {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33}, {'g', 34}, {'h', 35}, {'j', 36}, {'k', 37}, {'l', 38}, {'z', 44},
    {'x', 45}, {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50}, {'.', 52},
};
const std::map<std::string, uint32_t> keyOfName = {{"Escape", 1}, {"Return", 28}};

org_kde_kwin_fake_input *fakeInput = nullptr;

void global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= versionNeeded)
        fakeInput = static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, versionNeeded));
}

void globalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {global, globalRemove};

void settle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

} // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!fakeInput) {
        std::fprintf(stderr, "the compositor offers no fake input of version %u\n", versionNeeded);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "Vandrell tests", "real input for the desktop table");
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);

    const auto key = [&](uint32_t code) {
        org_kde_kwin_fake_input_keyboard_key(fakeInput, code, pressed);
        wl_display_roundtrip(display);
        settle();
        org_kde_kwin_fake_input_keyboard_key(fakeInput, code, released);
        wl_display_roundtrip(display);
        settle();
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        bool understood = true;
        if (command == "move" || command == "click") {
            double x = 0;
            double y = 0;
            understood = bool(words >> x >> y);
            if (understood) {
                org_kde_kwin_fake_input_pointer_motion_absolute(fakeInput, wl_fixed_from_double(x),
                                                                wl_fixed_from_double(y));
                wl_display_roundtrip(display);
            }
            if (understood && command == "click") {
                settle();
                org_kde_kwin_fake_input_button(fakeInput, leftButton, pressed);
                wl_display_roundtrip(display);
                settle();
                org_kde_kwin_fake_input_button(fakeInput, leftButton, released);
                wl_display_roundtrip(display);
            }
        } else if (command == "type") {
            std::string text;
            words >> text;
            for (const char character : text)
                understood = understood && keyOfCharacter.contains(character);
            for (const char character : understood ? text : std::string())
                key(keyOfCharacter.at(character));
        } else if (command == "key") {
            std::string name;
            words >> name;
            understood = keyOfName.contains(name);
            if (understood)
                key(keyOfName.at(name));
        } else {
            understood = false;
        }
        if (!understood)
            std::fprintf(stderr, "not a command: %s\n", line.c_str());
        std::printf("done\n");
        std::fflush(stdout);
    }
    org_kde_kwin_fake_input_destroy(fakeInput);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
