#include "BrelinShared/PropertyListShape.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace brelin::PropertyListShape {
namespace {

constexpr std::string_view binaryMagic = "bplist00";
constexpr std::size_t trailerSize = 32;

// --- XML: tags are counted, never built -------------------------------------------------------------

// Where `marker` ends after `at`, or the end of the text when it never does.
std::size_t skipPast(std::string_view text, std::size_t at, std::string_view marker) {
    std::size_t found = text.find(marker, at);
    return found == std::string_view::npos ? text.size() : found + marker.size();
}

bool isContainer(std::string_view name) {
    return name == "array" || name == "dict";
}

// One element tag: where it begins and ends in the text, and what it is.
struct Tag {
    std::size_t begin = 0, end = 0;
    std::string_view name;
    bool closing = false;
    bool selfClosing = false;
};

// Calls `visit` with every element tag, in order, skipping comments, character data, processing
// instructions and declarations; stops early when `visit` gives false.
template <typename Visit> void forEachTag(std::string_view text, Visit visit) {
    for (std::size_t at = text.find('<'); at < text.size(); at = text.find('<', at)) {
        std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            at = skipPast(text, at + 4, "-->");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            at = skipPast(text, at + 9, "]]>");
            continue;
        }
        if (rest.starts_with("<?")) {
            at = skipPast(text, at + 2, "?>");
            continue;
        }
        std::size_t end = skipPast(text, at + 1, ">");
        std::string_view tag = text.substr(at + 1, end - at - 1); // without "<", with any ">"
        std::size_t begin = at;
        at = end;
        if (tag.starts_with('!'))
            continue;
        bool closing = tag.starts_with('/');
        std::string_view name = tag.substr(closing ? 1 : 0);
        name = name.substr(0, std::min(name.size(), name.find_first_of(" \t\r\n/>")));
        if (!visit(Tag{begin, end, name, closing, !closing && tag.ends_with("/>")}))
            return;
    }
}

// Counts the values and the nesting of the tags seen, as the reader's limits count them.
struct Measure {
    std::size_t depth = 0, deepest = 0, values = 0;

    void add(const Tag& tag) {
        if (tag.closing) {
            if (isContainer(tag.name) && depth > 0)
                --depth;
            return;
        }
        ++values;
        if (isContainer(tag.name) && !tag.selfClosing)
            deepest = std::max(deepest, ++depth);
    }
};

std::optional<PropertyListError> checkXml(std::string_view text) {
    Measure measure;
    std::optional<PropertyListError> refused;
    forEachTag(text, [&](const Tag& tag) {
        measure.add(tag);
        if (measure.values > maximumValues)
            refused = PropertyListError::tooManyValues;
        else if (measure.deepest > maximumDepth)
            refused = PropertyListError::tooDeep;
        return !refused;
    });
    return refused;
}

// --- binary: the object table is walked once, shared objects measured once ----------------------------

class BinaryWalk {
public:
    explicit BinaryWalk(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<PropertyListError> run() {
        if (bytes_.size() < binaryMagic.size() + trailerSize)
            return PropertyListError::malformed;
        std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = bytes_[trailer + 6];
        referenceSize_ = bytes_[trailer + 7];
        std::uint64_t count = number(trailer + 8, 8);
        std::uint64_t root = number(trailer + 16, 8);
        std::uint64_t table = number(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8 || root >= count ||
            table >= trailer || count > (trailer - table) / offsetSize_)
            return PropertyListError::malformed;
        table_ = static_cast<std::size_t>(table);
        measures_.assign(static_cast<std::size_t>(count), Measure{});
        visit(static_cast<std::size_t>(root), 1);
        return error_;
    }

private:
    enum class State : std::uint8_t { unseen, open, done };
    struct Measure {
        State state = State::unseen;
        std::size_t height = 0; // levels from this object down, itself included
        std::size_t values = 0; // values it stands for once every reference is copied (at most the cap)
    };

    std::uint64_t number(std::size_t at, std::size_t size) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value = value << 8 | bytes_[at + i];
        return value;
    }

    void fail(PropertyListError error) {
        if (!error_)
            error_ = error;
    }

    std::optional<std::size_t> objectOffset(std::size_t object) const {
        std::uint64_t offset = number(table_ + object * offsetSize_, offsetSize_);
        if (offset < binaryMagic.size() || offset >= table_)
            return std::nullopt;
        return static_cast<std::size_t>(offset);
    }

    // Whether the object at `at` is an ASCII string, or a UTF-16 string whose surrogates pair up,
    // without a NUL.
    bool isKeyString(std::size_t at) const {
        std::uint8_t kind = bytes_[at] >> 4;
        auto found = kind == 0x5 || kind == 0x6 ? length(at) : std::nullopt;
        std::size_t unitSize = kind == 0x6 ? 2 : 1;
        if (!found || found->first > (table_ - found->second) / unitSize)
            return false;
        bool expectsTrail = false;
        for (std::size_t i = 0; i < found->first; ++i) {
            auto unit = static_cast<std::uint16_t>(number(found->second + unitSize * i, unitSize));
            bool trail = unitSize == 2 && unit >= 0xDC00 && unit <= 0xDFFF;
            if (unit == 0 || trail != expectsTrail)
                return false;
            expectsTrail = unitSize == 2 && unit >= 0xD800 && unit <= 0xDBFF;
        }
        return !expectsTrail;
    }

    // The library aborts on a dictionary key that is no string, that it cannot convert, or that holds
    // a NUL.
    bool keysAreStrings(std::size_t count, std::size_t first) const {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint64_t key = number(first + i * referenceSize_, referenceSize_);
            std::optional<std::size_t> offset =
                key < measures_.size() ? objectOffset(static_cast<std::size_t>(key)) : std::nullopt;
            if (!offset || !isKeyString(*offset))
                return false;
        }
        return true;
    }

    // The number of elements of the object at `at` and where they begin, for the kinds that carry one.
    std::optional<std::pair<std::uint64_t, std::size_t>> length(std::size_t at) const {
        std::size_t limit = table_;
        std::uint64_t small = bytes_[at] & 0x0F;
        if (small != 0x0F)
            return std::pair(small, at + 1);
        if (at + 2 > limit || (bytes_[at + 1] & 0xF0) != 0x10)
            return std::nullopt;
        std::size_t size = std::size_t{1} << (bytes_[at + 1] & 0x0F);
        if (size > 8 || at + 2 + size > limit)
            return std::nullopt;
        return std::pair(number(at + 2, size), at + 2 + size);
    }

    // The children of the container at `at`: references, in the order the library reads them.
    std::optional<std::pair<std::size_t, std::size_t>> children(std::size_t at) const {
        std::uint8_t kind = bytes_[at] >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD)
            return std::pair(std::size_t{0}, std::size_t{0});
        auto found = length(at);
        if (!found)
            return std::nullopt;
        auto [count, first] = *found;
        std::uint64_t references = kind == 0xD ? count * 2 : count;
        if (count > table_ || references > (table_ - first) / referenceSize_)
            return std::nullopt;
        return std::pair(static_cast<std::size_t>(references), first);
    }

    void visit(std::size_t object, std::size_t level) {
        if (error_)
            return;
        Measure& measure = measures_[object];
        if (measure.state == State::open)
            return fail(PropertyListError::malformed); // an object that contains itself
        if (measure.state == State::done) {
            // A shared object: its values count again at each reference, as the library copies them.
            if (level - 1 + measure.height > maximumDepth)
                fail(PropertyListError::tooDeep);
            return;
        }
        if (level > maximumDepth)
            return fail(PropertyListError::tooDeep);
        std::optional<std::size_t> offset = objectOffset(object);
        auto found = offset ? children(*offset) : std::nullopt;
        if (!found || ((bytes_[*offset] >> 4) == 0xD && !keysAreStrings(found->first / 2, found->second)))
            return fail(PropertyListError::malformed);
        measure.state = State::open;
        std::size_t height = 0, values = 1;
        for (std::size_t i = 0; i < found->first && !error_; ++i) {
            std::uint64_t child = number(found->second + i * referenceSize_, referenceSize_);
            if (child >= measures_.size())
                return fail(PropertyListError::malformed);
            visit(static_cast<std::size_t>(child), level + 1);
            const Measure& measured = measures_[static_cast<std::size_t>(child)];
            height = std::max(height, measured.height);
            values = std::min(values + measured.values, maximumValues + 1);
        }
        measures_[object] = {State::done, height + 1, values};
        if (values > maximumValues)
            fail(PropertyListError::tooManyValues);
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offsetSize_ = 0, referenceSize_ = 0, table_ = 0;
    std::vector<Measure> measures_;
    std::optional<PropertyListError> error_;
};

} // namespace

std::optional<XmlDictionary> xmlDictionary(std::string_view text) {
    if (text.starts_with(binaryMagic))
        return std::nullopt;
    XmlDictionary dictionary;
    Measure whole; // depth 0 is outside the top dictionary, 1 inside it
    Measure entry; // of the entry being read
    bool inside = false, isDictionary = true;
    auto endEntry = [&](std::size_t at) {
        if (dictionary.entries.empty() || dictionary.entries.back().end != 0)
            return;
        XmlEntry& last = dictionary.entries.back();
        last.end = at;
        last.values = entry.values;
        last.depth = entry.deepest;
    };
    forEachTag(text, [&](const Tag& tag) {
        if (!inside) {
            // The first container is the top value: a dictionary with entries, or nothing to take apart.
            if (!tag.closing && isContainer(tag.name)) {
                isDictionary = tag.name == "dict" && !tag.selfClosing;
                inside = isDictionary;
                dictionary.begin = tag.end;
                whole.add(tag);
                return isDictionary;
            }
            return true;
        }
        if (whole.depth == 1 && tag.closing && tag.name == "dict") {
            endEntry(tag.begin);
            dictionary.end = tag.begin;
            return false;
        }
        if (whole.depth == 1 && !tag.closing && tag.name == "key") {
            endEntry(tag.begin);
            std::size_t keyEnd = text.find('<', tag.end);
            std::string_view key =
                text.substr(tag.end, (keyEnd == std::string_view::npos ? text.size() : keyEnd) - tag.end);
            dictionary.entries.push_back(XmlEntry{tag.begin, 0, key, 0, 0});
            entry = Measure{};
        }
        whole.add(tag);
        entry.add(tag);
        return true;
    });
    if (!isDictionary || dictionary.end == 0)
        return std::nullopt;
    return dictionary;
}

std::optional<PropertyListError> check(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with(binaryMagic))
        return BinaryWalk(bytes).run();
    return checkXml(text);
}

} // namespace brelin::PropertyListShape
