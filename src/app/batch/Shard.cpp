/*
 * Turns a --shard value into a share and decides which share a design's key belongs to. parseShard
 * reads K/N directly or, for auto, asks the given Environment for the Slurm array variables
 * through slurmShard and falls back to JOB_COMPLETION_INDEX; a failure leaves a reason in
 * ShardError and returns nothing. inShard hashes the key with shardHash, mixes the bits and keeps
 * the key when the remainder by N equals K - 1, so each key of a split lands in exactly one share.
 */
#include "app/batch/Shard.h"

#include "platform/Printable.h"

#include <charconv>
#include <cstdlib>

namespace app {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
// No batch is split across more machines than this.
constexpr long kMostShards = 1'000'000;

// The whole text must be a number: "12" gives 12 and "-3" gives -3 (ranges are checked by the
// callers), while "", "+3", " 3" and "3x" give nothing.
std::optional<long> wholeNumber(std::string_view text)
{
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Nothing, without an error, when the variable is unset; when it is set but not a number, error is
// set and nothing is returned, so callers tell the two apart by error.message.
std::optional<long> variable(const Environment& environment, const std::string& name, ShardError& error)
{
    const std::optional<std::string> value = environment(name);
    if (!value)
        return std::nullopt;
    const std::optional<long> number = wholeNumber(*value);
    if (!number)
        error.message = "--shard auto: " + name + " is " + platform::quoted(*value) + ", not a whole number";
    return number;
}

// K and N of a Slurm array task: its place among the array's indices (--array=0-3, 1-4, 0-30:10).
std::optional<Shard> slurmShard(const Environment& environment, ShardError& error)
{
    const std::optional<long> id = variable(environment, "SLURM_ARRAY_TASK_ID", error);
    if (!id || !error.message.empty())
        return std::nullopt;
    const std::optional<long> count = variable(environment, "SLURM_ARRAY_TASK_COUNT", error);
    // MIN and STEP default to 0 and 1 when unset; all three lookups are made before error is
    // checked once.
    const long least = variable(environment, "SLURM_ARRAY_TASK_MIN", error).value_or(0);
    const long step = variable(environment, "SLURM_ARRAY_TASK_STEP", error).value_or(1);
    if (!error.message.empty())
        return std::nullopt;
    if (!count) {
        error.message = "--shard auto: SLURM_ARRAY_TASK_ID is set but SLURM_ARRAY_TASK_COUNT is not";
        return std::nullopt;
    }
    // Example for --array=0-30:10: ID 20, MIN 0, STEP 10 and COUNT 4 give offset 20 and 20 / 10 =
    // 2, so the share is 3/4; an ID of 25 is not a multiple of the step and is refused.
    const long offset = *id - least;
    if (step <= 0 || offset < 0 || offset % step != 0 || offset / step >= *count || *count > kMostShards) {
        error.message = "--shard auto: the Slurm array task " + std::to_string(*id) + " (of " +
                        std::to_string(*count) + ", from " + std::to_string(least) + " in steps of " +
                        std::to_string(step) +
                        ") is not one of an evenly spaced range; submit the array as --array=0-N "
                        "or give --shard K/N";
        return std::nullopt;
    }
    return Shard{static_cast<int>(offset / step + 1), static_cast<int>(*count)};
}

} // namespace

std::string Shard::text() const
{
    return std::to_string(index) + "/" + std::to_string(count);
}

std::optional<std::string> processEnvironment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<Shard> parseShard(std::string_view text, const Environment& environment, ShardError& error)
{
    // Cleared first, since the checks below test whether a helper left a message.
    error.message.clear();
    const size_t slash = text.find('/');
    const std::string_view first = text.substr(0, slash);
    std::optional<long> count;
    // Without a slash, first is the whole text and count stays empty; "auto" then needs Slurm, and
    // a lone "K" is refused below.
    if (slash != std::string_view::npos) {
        count = wholeNumber(text.substr(slash + 1));
        if (!count || *count < 1 || *count > kMostShards) {
            error.message = "--shard needs K/N with N a whole number from 1 to " +
                            std::to_string(kMostShards) + ", not " + platform::quoted(text);
            return std::nullopt;
        }
    }
    if (first == "auto") {
        std::optional<Shard> shard = slurmShard(environment, error);
        if (!error.message.empty())
            return std::nullopt;
        if (!shard) {
            if (!count) {
                error.message =
                    "--shard auto: no Slurm array job here (SLURM_ARRAY_TASK_ID is not set); "
                    "give the count as --shard auto/N to take the index from JOB_COMPLETION_INDEX";
                return std::nullopt;
            }
            // Counted from 0, so index 0 with auto/4 becomes share 1/4.
            const std::optional<long> index = variable(environment, "JOB_COMPLETION_INDEX", error);
            if (!error.message.empty())
                return std::nullopt;
            if (!index) {
                error.message = "--shard auto/" + std::to_string(*count) +
                                ": neither SLURM_ARRAY_TASK_ID nor JOB_COMPLETION_INDEX is set";
                return std::nullopt;
            }
            if (*index < 0 || *index >= *count) {
                error.message = "--shard auto/" + std::to_string(*count) + ": JOB_COMPLETION_INDEX is " +
                                std::to_string(*index) + ", not from 0 to " + std::to_string(*count - 1);
                return std::nullopt;
            }
            return Shard{static_cast<int>(*index + 1), static_cast<int>(*count)};
        }
        // A given N must agree with the Slurm array's task count.
        if (count && *count != shard->count) {
            error.message = "--shard auto/" + std::to_string(*count) + ": the Slurm array has " +
                            std::to_string(shard->count) + " tasks";
            return std::nullopt;
        }
        return shard;
    }
    const std::optional<long> index = wholeNumber(first);
    if (!count || !index || *index < 1 || *index > *count) {
        error.message = "--shard needs K/N (the K-th of N shares, 1 <= K <= N), auto or auto/N, not " +
                        platform::quoted(text);
        return std::nullopt;
    }
    return Shard{static_cast<int>(*index), static_cast<int>(*count)};
}

std::uint64_t shardHash(std::string_view key)
{
    std::uint64_t hash = kFnvOffset;
    for (const char c : key) {
        // The byte is taken unsigned, so keys with bytes above 127 hash the same whether char is
        // signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

bool inShard(std::string_view key, const Shard& shard)
{
    // The hash's bits mixed (the finaliser of MurmurHash3), so that the remainder of a small count
    // depends on every byte of the key.
    std::uint64_t h = shardHash(key);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    // K is counted from 1 and the remainder from 0: with N = 4, a remainder of 2 puts the key in
    // share 3/4.
    return h % static_cast<std::uint64_t>(shard.count) == static_cast<std::uint64_t>(shard.index - 1);
}

} // namespace app
