#pragma once
// What every stick does to a block that receives a gem, and the ad interval that the
// placements count.
#include "painting/per_block_data.h"

namespace gp {

// Covers a waiting block: marker sprite and number label hidden, isPlayed set, the gem
// copy in the game state's gem material tinted with the colour of the group the label
// names, shown. False, with nothing changed, for a block that is covered already (it is
// not counted again) or whose label or gem copy cannot be used (logged).
bool CoverBlock(PerBlockData& block);

// Makes a block untouchable.
void DisableBlockBox(GameObject& block);

// Copies the level controller's placement effects under the block: the phone-case star
// effect alone for a phone-case block, otherwise the stars, then (if withImpact) the
// impact.
void SpawnPlacementEffects(PerBlockData& block, bool withImpact);

// Plays the animation on an object's first child, if it has one.
void PlayFirstChildAnimation(GameObject& object);

// Counts one placement toward the next in-game ad offer; every TotalGems placements the
// in-game countdown is shown when an interstitial is available.
void CountAdInterval();

// Shows the in-game countdown before an interstitial when the ads manager has one
// available; an error on the way is logged as "Exception : <message>" and the placement
// goes on.
void OfferInGameAd();

}  // namespace gp
