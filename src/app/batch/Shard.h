// A share of a batch for one of several machines (`--shard K/N`): every machine plans the whole
// batch the same way and keeps the designs whose key falls to its share. The key is the movie's
// path relative to the output folder (a job line's destination as written), so the split does not
// depend on where the archive is mounted, a design keeps its share when others are added, and
// designs that would write the same movie fall to the same share.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct Shard {
    int index = 1; // 1 to count
    int count = 1;

    bool operator==(const Shard&) const = default;
    // "K/N".
    std::string text() const;
};

// A --shard value that cannot be used; the message says why.
struct ShardError {
    std::string message;
};

// Reads a --shard value: "K/N" (1 <= K <= N), "auto" (K and N from a Slurm array job's variables:
// SLURM_ARRAY_TASK_ID, _MIN, _STEP and _COUNT) or "auto/N" (K from Slurm's variables when they are
// set, else from a Kubernetes indexed job's JOB_COMPLETION_INDEX, counted from 0; N as given).
// environment answers a variable's value, or nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<Shard> parseShard(std::string_view text, const Environment& environment, ShardError& error);

// The process's environment.
std::optional<std::string> processEnvironment(const std::string& name);

// Whether the design with this key belongs to the shard.
bool inShard(std::string_view key, const Shard& shard);

// The stable hash the split is made with (64-bit FNV-1a of the key's bytes; inShard mixes its bits
// before taking the remainder).
std::uint64_t shardHash(std::string_view key);

} // namespace app
