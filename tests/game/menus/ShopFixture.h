#pragma once

#include <functional>
#include <string>

#include "engine/audio/NullAudioBackend.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/platform/NullWindow.h"
#include "game/services/ScriptedPurchaseProvider.h"
#include "tests/support/GameFixture.h"

namespace pombel {

class Button;
class Shop;
class UIManager;

namespace test {

// The real menu scene for the shop's tests, headless on a 720 x 1280 window with the interface's
// input bridge, over a scripted network (the time service answers from
// FakeHttpTransport at TimeUrl) and a scripted purchase service. The device
// zone is UTC.
class ShopFixture : public GameFixture {
protected:
    static constexpr const char* TimeBase = "https://time.test";
    static constexpr const char* TimeUrl = "https://time.test/api/ip";

    ShopFixture();

    // A fresh process on the same store: a new world with the menu loaded,
    // buying through `purchases` unless `scriptedPurchases` is false, when
    // nothing is installed before the menu loads, as at the game's own start.
    void Launch(bool scriptedPurchases = true);
    void Frame();
    void Seconds(float seconds);
    // Steps until `done` holds, at most `seconds`; false if it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds = 10.0f);
    // A press and a release at the middle of the button, a frame each.
    void Tap(Button& button);
    // Answers the next time request with this "datetime".
    void AnswerTime(const std::string& datetime);

    int Played(const std::string& cue) const;
    UIManager& Ui();
    Shop& TheShop();

    NullWindow window;
    FakeHttpTransport* network = nullptr;
    ScriptedPurchaseProvider* purchases = nullptr;
    NullAudioBackend* audio = nullptr;
};

} // namespace test
} // namespace pombel
