#pragma once

// The keys of a launcher bundle's Info.plist that both the generator writes and the
// launcher reads; one definition so that the two can never drift apart.
namespace BundleKeys {

inline constexpr const char *name = "CFBundleName";
// The account whose Claude Desktop data folder the launcher opens.
inline constexpr const char *profileID = "DunlithProfileID";
inline constexpr const char *userDataDir = "DunlithUserDataDir";

} // namespace BundleKeys
