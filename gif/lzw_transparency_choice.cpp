#include "gif/lzw_transparency_choice.h"

#include "gif/lzw_hash_table.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Strings followed per string start: enough to find the longest on dithered pictures, while a
// frame costs a few times its coding at most.
constexpr int kPathsPerString = 64;

class TransparencyChooser {
public:
    TransparencyChooser(std::uint8_t* pixels, const std::uint8_t* own, std::size_t count, int transparent,
                        int bitsPerPixel)
        : pixels_(pixels), own_(own), count_(count), transparent_(std::uint8_t(transparent)),
          clearCode_(1 << std::clamp(bitsPerPixel, 2, 8)), table_(std::make_unique<THashTable>()),
          freeCode_(clearCode_ + 2)
    {
    }

    void run()
    {
        std::size_t i = 0;
        chooseStart(0);
        for (;;) {
            longest(i, pixels_[i], match_);
            std::copy(match_.path.begin(), match_.path.end(), pixels_ + i + 1);
            if (match_.end >= count_)
                return;
            // The encoder sends the string's code and adds the string with the next pixel.
            chooseStart(match_.end);
            add((std::uint32_t(match_.code) << 8) | pixels_[match_.end]);
            i = match_.end;
        }
    }

private:
    struct Match {
        std::size_t end = 0; // one past the string's last pixel
        int code = 0;
        std::vector<std::uint8_t> path; // the values of the pixels after the first
    };
    struct Step {
        int code;
        std::size_t pos;
        std::size_t depth;
        std::uint8_t value;
    };

    bool either(std::size_t i) const { return pixels_[i] == transparent_ && own_[i] != transparent_; }

    // The encoder's table rules: a new string gets the next free code while codes below 4095
    // are free, else the table starts over.
    void add(std::uint32_t key)
    {
        if (freeCode_ < 4095) {
            table_->Insert(key, freeCode_);
            ++freeCode_;
        } else {
            table_->Clear();
            freeCode_ = clearCode_ + 2;
        }
    }

    // A string starting at j begins with the pixel's own index when that string runs longer.
    void chooseStart(std::size_t j)
    {
        if (!either(j))
            return;
        longest(j, transparent_, viaTransparent_);
        longest(j, own_[j], viaOwn_);
        if (viaOwn_.end > viaTransparent_.end)
            pixels_[j] = own_[j];
    }

    // The longest string of the table that starts at i with root and matches the pixels, each
    // pixel that may be either taking either value (the transparent one tried first).
    void longest(std::size_t i, int root, Match& best)
    {
        best.end = i + 1;
        best.code = root;
        best.path.clear();
        path_.clear();
        steps_.clear();
        steps_.push_back({root, i + 1, 0, 0});
        for (int visits = 0; !steps_.empty() && visits < kPathsPerString; ++visits) {
            const Step step = steps_.back();
            steps_.pop_back();
            path_.resize(step.depth);
            if (step.depth > 0)
                path_.back() = step.value;
            // Pixels that have one value only are followed without branching.
            int code = step.code;
            std::size_t pos = step.pos;
            while (pos < count_ && !either(pos)) {
                const int next = table_->Lookup((std::uint32_t(code) << 8) | pixels_[pos]);
                if (next < 0)
                    break;
                code = next;
                path_.push_back(pixels_[pos]);
                ++pos;
            }
            if (pos > best.end) {
                best.end = pos;
                best.code = code;
                best.path = path_;
            }
            if (pos >= count_ || !either(pos))
                continue;
            const std::uint32_t base = std::uint32_t(code) << 8;
            const std::size_t depth = path_.size() + 1;
            if (const int viaOwn = table_->Lookup(base | own_[pos]); viaOwn >= 0)
                steps_.push_back({viaOwn, pos + 1, depth, own_[pos]});
            if (const int viaTransparent = table_->Lookup(base | transparent_); viaTransparent >= 0)
                steps_.push_back({viaTransparent, pos + 1, depth, transparent_}); // taken first
        }
    }

    std::uint8_t* pixels_;
    const std::uint8_t* own_;
    std::size_t count_;
    std::uint8_t transparent_;
    int clearCode_;
    std::unique_ptr<THashTable> table_; // 128 KiB: not on the stack
    int freeCode_;
    Match match_, viaTransparent_, viaOwn_;
    std::vector<std::uint8_t> path_;
    std::vector<Step> steps_;
};

} // namespace

void chooseTransparencyForLzw(std::uint8_t* pixels, const std::uint8_t* own, std::size_t count, int transparent,
                              int bitsPerPixel)
{
    if (count == 0 || transparent < 0 || transparent > 255)
        return;
    TransparencyChooser(pixels, own, count, transparent, bitsPerPixel).run();
}
