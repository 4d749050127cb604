#pragma once
// Adds what the player owns to the end-of-run state hash: the balance, every
// weapon slot's lock, magazine and reserve, the grenade count, the wanted
// level, the player's health and the car parked in the garage. A scene
// without one of them hashes a marker in its place.
namespace content {

void AddPlayerStateToHash();

}  // namespace content
