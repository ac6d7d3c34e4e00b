#pragma once

namespace pombel {

// What a "Star" pick-up tells the fighter that touches it: the bonus
// experience it is worth. The arena's bonus-experience item implements it;
// fighters stand below the arena and know it only by this.
class BonusExperienceSource {
public:
    virtual int Amount() const = 0;

protected:
    ~BonusExperienceSource() = default;
};

} // namespace pombel
