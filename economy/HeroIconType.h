#pragma once

namespace siege::economy {

// Which picture of a hero to look up.
enum class HeroIconType { Card = 0, Square = 1, Round = 2, Fragment = 3, Skill = 4, Portrait = 5 };

}  // namespace siege::economy
