/*
 * Tells the receivers in a world that a round starts or ends, one step at a time, through a
 * template shared by both events.
 */
#include "game/game_state/RoundParticipant.h"

#include <initializer_list>

#include "engine/core/World.h"

namespace pombel {

namespace {

template <typename Receiver, typename Step>
void Notify(World& world, std::initializer_list<Step> steps, void (Receiver::*call)(),
            Step (Receiver::*stepOf)() const) {
    // Listed once: a receiver a step adds joins the next round, not this one.
    const auto receivers = world.FindObjectsOfType<Receiver>();
    // Steps form the outer loop, so every PlayerInput receiver has been called before the first
    // Fighter, whatever order the list has. A receiver whose step is missing from the list passed
    // in is not called.
    for (const Step step : steps) {
        for (Receiver* receiver : receivers) {
            if ((receiver->*stepOf)() == step) (receiver->*call)();
        }
    }
}

} // namespace

void NotifyRoundStart(World& world) {
    Notify<RoundStartReceiver>(world, {RoundStartStep::PlayerInput, RoundStartStep::Fighter},
                               &RoundStartReceiver::OnRoundStart, &RoundStartReceiver::StartStep);
}

void NotifyRoundEnd(World& world) {
    Notify<RoundEndReceiver>(world,
                             {RoundEndStep::Overlay, RoundEndStep::Bot, RoundEndStep::PlayerInput,
                              RoundEndStep::PlayerCharacter, RoundEndStep::PlayerBody},
                             &RoundEndReceiver::OnRoundEnd, &RoundEndReceiver::EndStep);
}

} // namespace pombel
