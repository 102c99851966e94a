/*
 * Checks the game's binary and ASCII FBX readers against documents built in memory and encoded by
 * FbxRecordWriter, reading them back and comparing the record trees value by value with
 * expectSameRecords. Damaged files are made either by cutting the bytes or by patching header
 * fields at known offsets with setU32 and getU32. Each damaged file must be refused with a named
 * reason and must leave no records in the document. The memory taken by a damaged compressed array
 * is measured in a forked child and sent back through a pipe, so the parent's own allocations stay
 * out of the peak. The ASCII tests feed short texts covering both syntax generations, malformed
 * input and the printed forms of infinity and NaN.
 */
#include <gtest/gtest.h>  // GoogleTest

#include <sys/resource.h>  // the peak memory of a child
#include <sys/wait.h>      // waiting for it
#include <unistd.h>        // fork, pipe

#include <cmath>       // NaN
#include <cstdint>     // header fields
#include <cstdio>      // record names
#include <cstring>     // memcpy
#include <fstream>     // the memory of the process
#include <functional>  // the table's damages
#include <limits>      // infinity
#include <string>      // file contents
#include <vector>      // records and values

#include "fbx/FbxRecordWriter.h"      // encoding record trees
#include "platform/FbxAsciiReader.h"  // the readers under test
#include "platform/FbxBinaryReader.h"

using platform::FbxDocument;
using platform::FbxProperty;
using platform::FbxRecord;

namespace {

// A document with every value type, an empty record and nesting.
FbxDocument everyType(int version) {
    FbxDocument document;
    document.version = version;
    // Edge values test width and sign handling: -70000 needs all four bytes of an I, INT64_MIN + 5
    // and INT64_MAX fill an 8-byte integer, 255 sits at the top of both byte arrays, and -1e300 is
    // beyond any float.
    document.records = {
        FbxRecord::make(
            "Scalars",
            {FbxProperty::makeInteger('C', 1), FbxProperty::makeInteger('Z', 200),
             FbxProperty::makeInteger('Y', -300),
             FbxProperty::makeInteger('I', -70000), FbxProperty::makeInteger('L', INT64_MIN + 5),
             FbxProperty::makeReal('F', 0.5), FbxProperty::makeReal('D', -1e300)}),
        FbxRecord::make("Texts", {FbxProperty::makeText("Model::Cube"), FbxProperty::makeText("")}),
        FbxRecord::make("Empty", {}),
        FbxRecord::make(
            "Outer", {FbxProperty::makeInteger('I', 1)},
            {FbxRecord::make("Arrays", {FbxProperty::makeIntegers('b', {0, 1, 255}),
                                        FbxProperty::makeIntegers('c', {0, 128, 255}),
                                        FbxProperty::makeIntegers('i', {-1, 2, INT32_MAX}),
                                        FbxProperty::makeIntegers('l', {INT64_MAX, -3}),
                                        FbxProperty::makeReals('f', {0.25, -8}),
                                        FbxProperty::makeReals('d', {1.0 / 3.0, 1e-300, -0.0})}),
             FbxRecord::make("NoValues", {},
                             {FbxRecord::make("Leaf", {FbxProperty::makeText("x")})})}),
    };
    // The raw value is made as text so that its five bytes, which begin with a zero byte, are kept
    // as given; setting the type to 'R' then marks it raw. It is appended to records[1], "Texts",
    // and the ASCII round trip removes it again with pop_back.
    FbxProperty raw = FbxProperty::makeText(std::string("\0\1raw", 5));
    raw.type = 'R';
    document.records[1].properties.push_back(raw);
    return document;
}

// Compares two record lists recursively and in order: names, then each value's type and every
// payload field, then the children. An ASSERT on a size returns from this call level only, before
// any out-of-range index; each failure streams the record name so the record can be found.
void expectSameRecords(const std::vector<FbxRecord>& actual,
                       const std::vector<FbxRecord>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        const FbxRecord& a = actual[i];
        const FbxRecord& e = expected[i];
        EXPECT_EQ(a.name, e.name);
        ASSERT_EQ(a.properties.size(), e.properties.size()) << e.name;
        for (size_t k = 0; k < a.properties.size(); ++k) {
            const FbxProperty& pa = a.properties[k];
            const FbxProperty& pe = e.properties[k];
            EXPECT_EQ(pa.type, pe.type) << e.name << " value " << k;
            // Every payload field is compared, whichever one the type uses, so a reader that fills
            // a field the writer left empty also fails.
            EXPECT_EQ(pa.integer, pe.integer) << e.name << " value " << k;
            EXPECT_EQ(pa.real, pe.real) << e.name << " value " << k;
            EXPECT_EQ(pa.text, pe.text) << e.name << " value " << k;
            EXPECT_EQ(pa.int32s, pe.int32s) << e.name << " value " << k;
            EXPECT_EQ(pa.integers, pe.integers) << e.name << " value " << k;
            EXPECT_EQ(pa.reals, pe.reals) << e.name << " value " << k;
        }
        expectSameRecords(a.children, e.children);
    }
}

// Reads the bytes with a fresh reader and copies its error text out whether or not the read
// succeeded, so callers can check both the result and the reason.
bool readBinary(const std::string& bytes, FbxDocument& document, std::string& error) {
    platform::FbxBinaryReader reader;
    const bool ok = reader.read(bytes.data(), bytes.size(), document);
    error = reader.getError();
    return ok;
}

// Same shape as readBinary, for the text reader.
bool readAscii(const std::string& text, FbxDocument& document, std::string& error) {
    platform::FbxAsciiReader reader;
    const bool ok = reader.read(text.data(), text.size(), document);
    error = reader.getError();
    return ok;
}

// Writes the value in the host's byte order; the files patched with it are written little-endian.
void setU32(std::string& bytes, size_t offset, uint32_t value) {
    std::memcpy(&bytes[offset], &value, sizeof value);
}

// The process's resident memory now, in kB.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 only tests whether the line starts with "VmRSS:"; stol then skips
        // the spaces and stops at " kB".
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    // Without that line, for example where /proc is missing, 0 is returned and the measured growth
    // becomes the whole peak.
    return 0;
}

// Reads in host byte order, matching setU32, so getU32 plus a change written back with setU32
// adjusts a field in place.
uint32_t getU32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, &bytes[offset], sizeof value);
    return value;
}

// A binary FBX 7.4 file of one record "A" holding one array of four int32:
// the record header starts at byte 27, the array's type code at 41, its
// count at 42, encoding at 46, stored byte count at 50 and data at 54.
std::string oneArrayFile(bool compressed) {
    FbxDocument document;
    document.version = 7400;
    // Four int32 are 16 bytes of data, so a count of 5 claims more than is stored and a count of 3
    // claims less; the damage cases below use both.
    document.records = {FbxRecord::make("A", {FbxProperty::makeIntegers('i', {7, 8, 9, 10})})};
    return FbxRecordWriter::toBinary(document, compressed);
}

// A file's worth of arrays, more than a reader inflates on one thread: 48
// records "Array00" to "Array47" in six groups, each holding first a large
// array of hardly compressible values (every array type in turn), then a
// small array and a number. Written with arrays of fewer than 64 bytes
// stored, the small arrays sit between the compressed ones, as exporters
// write them.
FbxDocument manyArrays() {
    // index % 5 cycles the large array's type: Array00 is i, Array01 l, Array02 f, Array03 d,
    // Array04 c, and Array05 is i again.
    const char types[] = {'i', 'l', 'f', 'd', 'c'};
    // A fixed seed writes the same values on every run, so the file and every offset that is
    // damaged in it can be reproduced.
    uint64_t state = 1;
    FbxDocument document;
    document.version = 7500;
    for (int group = 0; group < 6; ++group) {
        FbxRecord groupRecord = FbxRecord::make("Group", {FbxProperty::makeInteger('I', group)});
        for (int member = 0; member < 8; ++member) {
            const int index = group * 8 + member;
            const char type = types[index % 5];
            // Sizes grow by 251 per record, from 8000 values for Array00 to 8000 + 251 * 47 =
            // 19797 for Array47, so no two large arrays inflate to the same size.
            std::vector<int64_t> values(8000 + 251 * index);
            for (int64_t& value : values) {
                state = state * 6364136223846793005u + 1442695040888963407u;
                // Bytes read back unsigned; others within a float's integers.
                value = type == 'c' ? static_cast<int64_t>(state >> 56)
                                    : static_cast<int32_t>(state >> 32) >> 8;
            }
            // The same numbers as doubles feed the f and d arrays; after the arithmetic shift by 8
            // they lie in [-2^23, 2^23), which a float holds exactly, so the 'f' array reads back
            // equal.
            std::vector<double> reals(values.begin(), values.end());
            FbxProperty large = type == 'f' || type == 'd' ? FbxProperty::makeReals(type, reals)
                                                           : FbxProperty::makeIntegers(type, values);
            // Eight chars hold "Array", two digits and the terminator; %02d pads indexes below 10,
            // as in "Array05".
            char name[8];
            std::snprintf(name, sizeof name, "Array%02d", index);
            // The large array comes first, so firstArrayCount finds its count right after the
            // name; it is followed by a two-int array of 8 bytes, under the 64-byte threshold, and
            // a single int.
            groupRecord.children.push_back(FbxRecord::make(
                name, {large, FbxProperty::makeIntegers('i', {index, -index}),
                       FbxProperty::makeInteger('I', index)}));
        }
        document.records.push_back(groupRecord);
    }
    return document;
}

// The offset of the count of the first array of the record of that name,
// which holds it as its first value.
size_t firstArrayCount(const std::string& bytes, const std::string& recordName) {
    // A record name is followed directly by its first value's one-byte type code and then the
    // array count, hence name offset plus name length plus one. For "A" in oneArrayFile the name
    // is at 40, giving 42. The name's first occurrence in the bytes must be the record's own.
    return bytes.find(recordName) + recordName.size() + 1;
}

// Wraps a Leaf in depth records named Level, so the tree is depth + 1 records deep: nested(40)
// gives 41 levels.
FbxRecord nested(int depth) {
    FbxRecord inner = FbxRecord::make("Leaf", {FbxProperty::makeInteger('I', 1)});
    for (int i = 0; i < depth; ++i) {
        inner = FbxRecord::make("Level", {}, {inner});
    }
    return inner;
}

}  // namespace

TEST(FbxBinaryReaderTest, ReadsBackEveryValueTypeInEveryHeaderWidthAndByteOrder) {
    // The cases cover both header widths (6100 and 7400 below 7500, and 7500 itself), with and
    // without compression, in both byte orders.
    const struct {
        int version;
        bool compressed;
        bool bigEndian;
    } cases[] = {{6100, false, false}, {7400, true, false}, {7500, false, false},
                 {7500, true, false},  {6100, false, true}, {7400, true, true},
                 {7500, false, true},  {7500, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + (c.compressed ? " compressed" : "") +
                     (c.bigEndian ? " big-endian" : ""));
        const FbxDocument written = everyType(c.version);
        const std::string bytes = FbxRecordWriter::toBinary(written, c.compressed, c.bigEndian);
        // The byte-order flag, then the version in that order.
        EXPECT_EQ(bytes[22], c.bigEndian ? 1 : 0);
        // The version's low byte sits at 23 in a little-endian file and at 26 in a big-endian one;
        // for 7400 it is 7400 - 28 * 256 = 232.
        EXPECT_EQ(static_cast<uint8_t>(bytes[c.bigEndian ? 26 : 23]), c.version % 256);
        FbxDocument read;
        std::string error;
        ASSERT_TRUE(readBinary(bytes, read, error)) << error;
        EXPECT_EQ(read.version, c.version);
        expectSameRecords(read.records, written.records);
    }
}

// Arrays larger than the pieces compressed arrays inflate in, in both byte
// orders and every element size.
TEST(FbxBinaryReaderTest, CompressedArraysOfManyPiecesInflateWhole) {
    // 100000 values per array; the multiply by 7919 and the remainder by 100003 scatter
    // consecutive values across [-50000, 50002].
    std::vector<int64_t> integers;
    std::vector<double> reals;
    for (int64_t i = 0; i < 100000; ++i) {
        integers.push_back((i * 7919) % 100003 - 50000);
        reals.push_back(static_cast<double>(integers.back()) / 3.0);
    }
    std::vector<int64_t> bytes(integers.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        // & 0xff keeps the low byte, 0 to 255, even for negative values, which matches how 'c'
        // arrays read back unsigned.
        bytes[i] = integers[i] & 0xff;
    }
    FbxDocument written;
    written.version = 7500;
    written.records = {FbxRecord::make(
        "Arrays", {FbxProperty::makeIntegers('c', bytes), FbxProperty::makeIntegers('i', integers),
                   FbxProperty::makeIntegers('l', integers), FbxProperty::makeReals('f', reals),
                   FbxProperty::makeReals('d', reals)})};
    // Floats are read back as the doubles they hold.
    for (double& value : written.records[0].properties[3].reals) {
        value = static_cast<float>(value);
    }
    // The same document is written compressed in each byte order and must read back equal both
    // times.
    for (bool bigEndian : {false, true}) {
        FbxDocument read;
        std::string error;
        ASSERT_TRUE(readBinary(FbxRecordWriter::toBinary(written, true, bigEndian), read, error))
            << error;
        expectSameRecords(read.records, written.records);
    }
}

// Every compressed array of a large file, inflated in any order and on any
// thread, lands in its own value, between the stored ones.
TEST(FbxBinaryReaderTest, ManyCompressedArraysAmongStoredOnesReadBackInPlace) {
    const FbxDocument written = manyArrays();
    for (bool bigEndian : {false, true}) {
        // The fourth argument, 64, keeps the small two-int arrays stored uncompressed between the
        // compressed large ones.
        const std::string bytes = FbxRecordWriter::toBinary(written, true, bigEndian, 64);
        // Enough for several threads.
        ASSERT_GT(bytes.size(), 2u << 20);
        FbxDocument read;
        std::string error;
        ASSERT_TRUE(readBinary(bytes, read, error)) << error;
        expectSameRecords(read.records, written.records);
    }
}

// A damaged array among many refuses the file, naming its record; of two,
// the first in the file is named, whichever inflates first, and a count
// that claims less than its stream holds is refused as one that claims more.
TEST(FbxBinaryReaderTest, ADamagedArrayAmongManyIsNamed) {
    // Each case lists the records whose first array count is changed by countChange and the record
    // the error must name.
    const struct {
        std::vector<const char*> damaged;
        int32_t countChange;
        const char* named;
    } cases[] = {
        {{"Array00"}, 1, "Array00"},
        {{"Array23"}, 1, "Array23"},
        {{"Array47"}, -1, "Array47"},
        {{"Array47", "Array05"}, 1, "Array05"},
        {{"Array46", "Array01"}, -1, "Array01"},
    };
    // The intact file is built once, little-endian, and every case patches a fresh copy of it.
    const std::string intact = FbxRecordWriter::toBinary(manyArrays(), true, false, 64);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        std::string bytes = intact;
        for (const char* record : c.damaged) {
            // Adding one to a count claims one value more than the stream inflates to, and
            // subtracting one claims one less; both must give the same refusal.
            const size_t count = firstArrayCount(bytes, record);
            setU32(bytes, count, getU32(bytes, count) + c.countChange);
        }
        FbxDocument read;
        std::string error;
        EXPECT_FALSE(readBinary(bytes, read, error));
        // In the two-damage cases the record earlier in the file, Array05 or Array01, must be
        // named, even though the later one is listed first.
        EXPECT_EQ(error, std::string("compressed array does not inflate to its size in \"") +
                             c.named + "\"");
        // A refused read leaves the document with no records, not a partial tree.
        EXPECT_TRUE(read.records.empty());
    }
}

// A compressed array takes memory as its stream delivers values: a count
// damaged to eight times the values costs no more than the values. Read
// in a process of its own, whose peak memory is its own.
TEST(FbxBinaryReaderTest, ADamagedCountCostsNoMoreThanItsStreamHolds) {
    // 2 MB of doubles that hardly compress, declared as 12 M of them: 96 MB,
    // within what all arrays of the file may take.
    std::vector<double> values(1 << 18);
    // state >> 11 keeps 53 bits, which a double holds exactly, so every value is an integer that
    // converts without rounding.
    uint64_t state = 1;
    for (double& value : values) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        value = static_cast<double>(state >> 11);
    }
    FbxDocument document;
    document.version = 7400;
    document.records = {FbxRecord::make("A", {FbxProperty::makeReals('d', values)})};
    std::string bytes = FbxRecordWriter::toBinary(document, true);
    // As in oneArrayFile, the array's count is at byte 42.
    setU32(bytes, 42, 12u << 20);
    // A pipe carries the child's measured growth back to the parent, which reads it before any
    // assert.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    // Forking gives the read a process of its own, so ru_maxrss is that process's peak. The child
    // leaves with _exit, which skips the atexit handlers and test teardown it inherited from the
    // parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The resident size before the read is the baseline; the peak after the read minus this
        // baseline is the growth charged to it, in kB as Linux reports ru_maxrss.
        const long before = residentKilobytes();
        FbxDocument read;
        std::string error;
        const bool refused =
            !readBinary(bytes, read, error) && error.find("does not inflate") != std::string::npos;
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        // -1 reports a read that succeeded or failed for another reason, which the parent's
        // ASSERT_GE tells apart from a growth figure.
        const long grown = refused ? usage.ru_maxrss - before : -1;
        _exit(write(report[1], &grown, sizeof grown) == sizeof grown ? 0 : 1);
    }
    // Closing the parent's write end lets read return short if the child dies without writing, so
    // reported is false instead of the read blocking.
    close(report[1]);
    long grown = -1;
    const bool reported = read(report[0], &grown, sizeof grown) == sizeof grown;
    close(report[0]);
    int status = 0;
    // The child is reaped before the asserts, so an assert that returns early leaves no zombie.
    waitpid(child, &status, 0);
    ASSERT_TRUE(reported);
    ASSERT_GE(grown, 0) << "the damaged count was not refused as such";
    // 32 * 1024 kB is 32 MB: a third of the 96 MB the damaged count declares, and far above the 2
    // MB the stream holds.
    EXPECT_LT(grown, 32 * 1024) << "kB grown beyond the process's memory before reading";
}

TEST(FbxBinaryReaderTest, ObjectNamesUseTheBinaryFormAndReadAsInAscii) {
    // Record "Texts" holds "Model::Cube"; in binary the name must come first, then a zero and a
    // one byte, then the class, 11 bytes in all, and the ASCII form must not appear.
    const std::string bytes = FbxRecordWriter::toBinary(everyType(7400), false);
    EXPECT_NE(bytes.find(std::string("Cube\0\1Model", 11)), std::string::npos);
    EXPECT_EQ(bytes.find("Model::Cube"), std::string::npos);
}

TEST(FbxBinaryReaderTest, RefusesDamagedFiles) {
    // Each case damages the file from oneArrayFile at an offset taken from its layout and gives
    // the text the error must contain.
    struct Case {
        const char* damage;
        bool compressed;
        std::function<void(std::string&)> apply;
        const char* reason;
    };
    // Worked offsets: an end offset of 30 at byte 27 ends the record inside its own 13-byte
    // header. A value count of 0 at byte 31 leaves list bytes that no value accounts for. A count
    // of 5 at byte 42 needs 20 bytes where 16 are stored, and 0x80000000 is beyond the int range.
    const std::vector<Case> cases = {
        {"magic", false, [](std::string& b) { b[3] = 'x'; }, "not a binary FBX file"},
        {"byte order", false, [](std::string& b) { b[22] = 2; }, "unknown byte order 2"},
        {"header cut", false, [](std::string& b) { b.resize(25); }, "truncated header"},
        {"end offset past the file", false,
         [](std::string& b) { setU32(b, 27, static_cast<uint32_t>(b.size() + 1)); },
         "file ends inside a record"},
        {"end offset before the record", false, [](std::string& b) { setU32(b, 27, 30); },
         "record out of range"},
        {"more values than bytes", false, [](std::string& b) { setU32(b, 31, 1000); },
         "record out of range"},
        {"value list longer than the record", false,
         [](std::string& b) { setU32(b, 35, getU32(b, 35) + 100); }, "record out of range"},
        {"value list shorter than its values", false,
         [](std::string& b) { setU32(b, 35, getU32(b, 35) - 1); }, "truncated"},
        {"value list longer than its values", false, [](std::string& b) { setU32(b, 31, 0); },
         "property list length mismatch"},
        {"unknown value type", false, [](std::string& b) { b[41] = 'X'; }, "unknown property type"},
        {"array count above its bytes", false, [](std::string& b) { setU32(b, 42, 5); },
         "array size mismatch"},
        {"array count past int", false, [](std::string& b) { setU32(b, 42, 0x80000000u); },
         "array too long"},
        {"array stored bytes past the record", false, [](std::string& b) { setU32(b, 50, 1000); },
         "truncated array"},
        {"unknown array encoding", false, [](std::string& b) { setU32(b, 46, 2); },
         "unknown array encoding"},
        {"stream inflates to less", true, [](std::string& b) { setU32(b, 42, 5); },
         "does not inflate"},
        {"stream inflates to more", true, [](std::string& b) { setU32(b, 42, 3); },
         "does not inflate"},
        {"stream damaged", true, [](std::string& b) { b[54] = 0x7f; }, "does not inflate"},
        {"absurd inflated size", true, [](std::string& b) { setU32(b, 42, 0x7fffffffu); },
         "array size mismatch"},
    };
    // A fresh file per case keeps each damage alone; the compressed flag decides whether the data
    // at 54 is a deflate stream or plain int32s.
    for (const Case& c : cases) {
        std::string bytes = oneArrayFile(c.compressed);
        c.apply(bytes);
        FbxDocument document;
        std::string error;
        EXPECT_FALSE(readBinary(bytes, document, error)) << c.damage;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.damage << ": " << error;
        EXPECT_TRUE(document.records.empty()) << c.damage;
    }
}

// Some writers give a record without nested records the end offset 0 and
// no list of nested records: it ends after its values.
TEST(FbxBinaryReaderTest, AZeroEndOffsetEndsTheRecordAfterItsValues) {
    for (int version : {7400, 7500}) {
        SCOPED_TRACE(version);
        // The three fields of a record header are 4 bytes each before 7500 and 8 bytes each from
        // 7500 on.
        const size_t field = version >= 7500 ? 8 : 4;
        FbxDocument document;
        document.version = version;
        document.records = {FbxRecord::make(
            "Outer", {},
            {FbxRecord::make("A", {FbxProperty::makeInteger('I', 5)}), FbxRecord::make("Empty", {})})};
        std::string bytes = FbxRecordWriter::toBinary(document, false);
        // Outer is the only record and Empty its last: dropping Empty's empty
        // list shifts only Outer's end.
        const size_t empty = bytes.find("Empty") - 3 * field - 1;
        // An empty nested-record list is a single null record the size of a header, three fields
        // and a name-length byte: 13 bytes for 7400, 25 for 7500.
        const size_t listSize = 3 * field + 1;
        // The list starts after Empty's header and its five-byte name, and is cut out there.
        bytes.erase(empty + 3 * field + 1 + 5, listSize);
        // Empty's end offset, the first field of its header, becomes 0, which the reader must take
        // as ending the record after its values, here none.
        std::memset(&bytes[empty], 0, field);
        // Outer's header starts right after the 27-byte file header, and its end offset must move
        // back by the bytes removed.
        const size_t outer = 27;
        // The 8-byte end offset of a 7500 file cannot be patched with setU32, so it is read,
        // reduced and written back as a uint64_t.
        if (field == 8) {
            uint64_t end = 0;
            std::memcpy(&end, &bytes[outer], 8);
            end -= listSize;
            std::memcpy(&bytes[outer], &end, 8);
        } else {
            setU32(bytes, outer, getU32(bytes, outer) - static_cast<uint32_t>(listSize));
        }
        FbxDocument read;
        std::string error;
        ASSERT_TRUE(readBinary(bytes, read, error)) << error;
        expectSameRecords(read.records, document.records);
    }
}

// Deflate packs a run of zeros about a thousand to one: arrays that would
// take far more memory than their file is large are refused before they
// are inflated, one at a time or together.
TEST(FbxBinaryReaderTest, RefusesArraysFarLargerThanTheirFile) {
    // Each zeros array compresses to a tiny stream: 4000000 doubles make 32 MB in one array, and
    // 40 arrays of 100000 make the same 32 MB spread over records, each far smaller on its own.
    const auto zeros = [](size_t count) {
        return FbxProperty::makeReals('d', std::vector<double>(count, 0.0));
    };
    FbxDocument one;
    one.version = 7400;
    one.records = {FbxRecord::make("Vertices", {zeros(4000000)})};
    FbxDocument many;
    many.version = 7500;
    for (int i = 0; i < 40; ++i) {
        many.records.push_back(FbxRecord::make("Normals", {zeros(100000)}));
    }
    for (const FbxDocument* document : {&one, &many}) {
        const std::string bytes = FbxRecordWriter::toBinary(*document, true);
        FbxDocument read;
        std::string error;
        EXPECT_FALSE(readBinary(bytes, read, error)) << bytes.size() << " bytes";
        // find returning 0 requires the error to start with this text, and the quote shows that
        // the record is named after it.
        EXPECT_EQ(error.find("arrays larger than 64 times the file in \""), 0u) << error;
    }
    // 1000 zeros are 8000 bytes; the 200-byte name adds to the size of the file against which the
    // 64-fold bound is taken, and this file must read.
    FbxDocument fits;
    fits.version = 7400;
    fits.records = {FbxRecord::make("Vertices", {zeros(1000)}),
                    FbxRecord::make("Name", {FbxProperty::makeText(std::string(200, 'x'))})};
    FbxDocument read;
    std::string error;
    EXPECT_TRUE(readBinary(FbxRecordWriter::toBinary(fits, true), read, error)) << error;
}

TEST(FbxBinaryReaderTest, EveryCutInsideTheRecordsIsRefusedOrDropsRecords) {
    for (int version : {7400, 7500}) {
        const FbxDocument full = everyType(version);
        const std::string bytes = FbxRecordWriter::toBinary(full, true);
        // The closing record of zeros and the footer take at most 170 bytes.
        for (size_t cut = 0; cut + 170 < bytes.size(); ++cut) {
            FbxDocument document;
            std::string error;
            // Every prefix up to the closing part is read, and a reader that accepts a prefix must
            // have lost records, never returning all four top-level ones.
            if (readBinary(bytes.substr(0, cut), document, error)) {
                EXPECT_LT(document.records.size(), full.records.size()) << "cut at " << cut;
            }
        }
    }
}

TEST(FbxBinaryReaderTest, RefusesNestingDeeperThanAnyRealFile) {
    FbxDocument document;
    document.version = 7400;
    // 301 records deep must be refused with exactly this message, while 41 deep must read, so the
    // limit lies between the two.
    document.records = {nested(300)};
    FbxDocument read;
    std::string error;
    EXPECT_FALSE(readBinary(FbxRecordWriter::toBinary(document, false), read, error));
    EXPECT_EQ(error, "records nested too deep");
    document.records = {nested(40)};
    EXPECT_TRUE(readBinary(FbxRecordWriter::toBinary(document, false), read, error)) << error;
}

TEST(FbxAsciiReaderTest, ReadsTheSyntaxOfBothGenerations) {
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const FbxDocument&)> check;
    };
    const std::vector<Case> cases = {
        {"comments, blank and CRLF lines",
         "; FBX 6.1.0 project file\r\nA: 1 ; note\r\n\r\nB: \"x\"\r\n",
         [](const FbxDocument& d) {
             ASSERT_EQ(d.records.size(), 2u);
             // getReals gathers the numeric values as doubles; the comment after ";" and the CRLF
             // endings leave nothing else behind.
             EXPECT_EQ(d.records[0].getReals(), std::vector<double>{1});
             EXPECT_EQ(d.records[1].getText(0), "x");
         }},
        {"FBX 6 lists going on after a line end", "V: 1,2,3\n,4,5\nW: 6,\n\t7\nX: 8\n",
         [](const FbxDocument& d) {
             ASSERT_EQ(d.records.size(), 3u);
             // A leading comma on the next line continues V's list, and a trailing comma carries
             // W's list over a line end and a tab.
             EXPECT_EQ(d.records[0].getReals(), (std::vector<double>{1, 2, 3, 4, 5}));
             EXPECT_EQ(d.records[1].getReals(), (std::vector<double>{6, 7}));
             EXPECT_EQ(d.records[2].getReals(), std::vector<double>{8});
         }},
        {"FBX 7 arrays", "V: *3 {\n\ta: 1.5,-2,3e2\n} \nW: *0 {\n\ta: \n}\n",
         [](const FbxDocument& d) {
             ASSERT_EQ(d.records.size(), 2u);
             // The "a:" line inside the block supplies V's numbers; it does not become a child
             // record, so V has no children.
             EXPECT_EQ(d.records[0].getReals(), (std::vector<double>{1.5, -2, 300}));
             EXPECT_TRUE(d.records[0].children.empty());
             EXPECT_TRUE(d.records[1].getReals().empty());
         }},
        {"empty values, bare words and quotes",
         "Content: ,\n \"abc\"\nShading: T\nName: \"say &quot;hi&quot;\", \"two\nlines\"\n",
         [](const FbxDocument& d) {
             ASSERT_EQ(d.records.size(), 3u);
             // Content's first text is "abc", read from the line after its lone comma; a bare word
             // such as T reads as text.
             EXPECT_EQ(d.records[0].getText(0), "abc");
             EXPECT_EQ(d.records[1].getText(0), "T");
             // &quot; becomes a quote, and a quoted text may span a line end.
             EXPECT_EQ(d.records[2].getText(0), "say \"hi\"");
             EXPECT_EQ(d.records[2].getText(1), "two\nlines");
         }},
        {"numbers", "N: +1, -0, 9223372036854775807, 1e3, -2.5\nC: \"OO\", 123, 456\n",
         [](const FbxDocument& d) {
             ASSERT_EQ(d.records.size(), 2u);
             // INT64_MAX reads as an exact integer, while getReals gives its nearest double.
             EXPECT_EQ(d.records[0].getInteger(2), INT64_MAX);
             EXPECT_EQ(d.records[0].getReals(),
                       (std::vector<double>{1, 0, 9223372036854775807.0, 1000, -2.5}));
             // The quoted "OO" stays text, and getInteger counts only the integer values, so 123
             // is integer 0.
             EXPECT_EQ(d.records[1].getText(0), "OO");
             EXPECT_EQ(d.records[1].getInteger(0), 123);
             EXPECT_EQ(d.records[1].getInteger(1), 456);
         }},
        {"nested and empty blocks",
         "\xEF\xBB\xBF"
         "A:  {\n\tB: 1 {\n\t\tC: 2\n\t}\n}\nD: {\n}\n",
         [](const FbxDocument& d) {
             ASSERT_EQ(d.records.size(), 2u);
             // The text begins with the UTF-8 byte order mark, which must not become part of the
             // first name; B holds a value and also a block.
             const FbxRecord* b = d.records[0].findChild("B");
             ASSERT_NE(b, nullptr);
             ASSERT_NE(b->findChild("C"), nullptr);
             EXPECT_EQ(b->findChild("C")->getInteger(0), 2);
             EXPECT_EQ(d.records[1].name, "D");
         }},
        {"values on the line after the name, as Blender writes animation keys",
         "Channel: \"X\" {\n\tKeyCount: 1\n\tKey: \n\t\t1924423250,0.000000000000000,L\n"
         "\tColor: 1,0,0\n\tKey: \n\n\t\t0,0.5,L,\n\t\t1924423250,1.5,L\n\tNone: \n\tLast: \n}\n",
         [](const FbxDocument& d) {
             ASSERT_EQ(d.records.size(), 1u);
             // "Key:" with nothing after it takes the values of the following lines, blank ones
             // included, up to the next name; None and Last, followed by a name or the closing
             // brace, get no values.
             const std::vector<FbxRecord>& keys = d.records[0].children;
             ASSERT_EQ(keys.size(), 6u);
             EXPECT_EQ(keys[1].name, "Key");
             // The trailing L is text, so getReals gives two numbers and getText(0) gives the L.
             EXPECT_EQ(keys[1].getReals(), (std::vector<double>{1924423250, 0}));
             EXPECT_EQ(keys[1].getText(0), "L");
             EXPECT_EQ(keys[2].name, "Color");
             EXPECT_EQ(keys[2].getReals(), (std::vector<double>{1, 0, 0}));
             EXPECT_EQ(keys[3].getReals(), (std::vector<double>{0, 0.5, 1924423250, 1.5}));
             EXPECT_EQ(keys[4].name, "None");
             EXPECT_TRUE(keys[4].properties.empty());
             EXPECT_EQ(keys[5].name, "Last");
             EXPECT_TRUE(keys[5].properties.empty());
         }},
        {"the version of the header",
         "FBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: 6100\n}\n",
         [](const FbxDocument& d) {
             // FBXVersion inside FBXHeaderExtension sets the document's version.
             EXPECT_EQ(d.version, 6100);
         }},
    };
    for (const Case& c : cases) {
        FbxDocument document;
        std::string error;
        ASSERT_TRUE(readAscii(c.text, document, error)) << c.what << ": " << error;
        SCOPED_TRACE(c.what);
        c.check(document);
    }
}

TEST(FbxAsciiReaderTest, RefusesMalformedText) {
    // Each case pairs a text with a fragment of the error, which includes the line number; array
    // count errors report the line where the record starts.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"A: 1\n}\n", "unexpected \"}\" at line 2"},
        {"A: {\n\tB: 1\n", "missing \"}\" at line 3"},
        {"A 1\n", "\":\" expected after the record name at line 1"},
        {": 1\n", "record name expected at line 1"},
        {"A: 1\nB: \"open\nC: 1\n", "unterminated text at line 2"},
        {std::string("A: 1\0", 5), "unexpected character at line 1"},
        {"A: 1, B: 2\n", "unexpected character at line 1"},
        // One damaged byte in a number.
        {"V: 0.5,0/692910,1\n", "\"0/692910\" is not a number in \"V\" at line 1"},
        {"A: 1\nV: 1,\n2.5.1\n", "\"2.5.1\" is not a number in \"V\" at line 3"},
        {"V: -.5e,1\n", "\"-.5e\" is not a number in \"V\" at line 1"},
        {"V: *3 {\n\ta: 1,2\n}\n", "\"V\" holds 2 numbers where \"*3\" declares 3 at line 1"},
        {"V: *2 {\n\ta: 1,x\n}\n", "\"V\" holds 1 numbers where \"*2\" declares 2 at line 1"},
        {"V: *2 {\n\ta: 1,2,3\n}\n", "\"V\" holds 3 numbers where \"*2\" declares 2 at line 1"},
        {"V: *x {\n\ta: 1\n}\n", "\"*x\" is no array length in \"V\" at line 1"},
        // A damaged count takes no memory for numbers the text does not hold.
        {"V: *2000000000 {\n\ta: 1,2\n}\n",
         "\"V\" holds 2 numbers where \"*2000000000\" declares 2000000000 at line 1"},
    };
    // Matching with find, not equality, lets the error carry more context around the fragment.
    for (const auto& c : cases) {
        FbxDocument document;
        std::string error;
        EXPECT_FALSE(readAscii(c.text, document, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        EXPECT_TRUE(document.records.empty());
    }
}

// Files hold infinity and NaN as C libraries print them, on Windows too,
// and numbers beyond the range of doubles: in arrays of either form.
TEST(FbxAsciiReaderTest, ReadsInfinityAndNaNAsCLibrariesPrintThem) {
    // 1.#INF and 1.#IND are the Windows C runtime's spellings and nan and inf the Unix ones; 1e400
    // overflows to infinity and 1e-400 underflows to 0.
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* token;
        double value;  // NaN for NaN
    } cases[] = {
        {"1.#INF", infinity},   {"-1.#INF", -infinity},
        {"+1.#INF", infinity},  {"1.#INF00", infinity},
        {"1.#QNAN", NAN},       {"-1.#IND", NAN},
        {"-1.#IND00000", NAN},  {"1.#SNAN", NAN},
        {"1.#QNAN0", NAN},      {"1.#NAN", NAN},
        {"-1.#NAN", NAN},       {"nan", NAN},
        {"-nan", NAN},          {"NaN", NAN},
        {"nan(ind)", NAN},      {"-nan(ind)", NAN},
        {"snan", NAN},          {"-SNaN", NAN},
        {"inf", infinity},      {"-inf", -infinity},
        {"Infinity", infinity}, {"-INFINITY", -infinity},
        {"1e400", infinity},    {"-1e400", -infinity},
        {"1e-400", 0.0},
    };
    for (const auto& c : cases) {
        // Each token is read in an FBX 6 list and in an FBX 7 block, between 1 and 2, so the
        // middle value is the one checked.
        for (const std::string& form : {std::string("V: 1,") + c.token + ",2\n",
                                        std::string("V: *3 {\n\ta: 1,") + c.token + ",2\n}\n"}) {
            SCOPED_TRACE(form);
            FbxDocument document;
            std::string error;
            ASSERT_TRUE(readAscii(form, document, error)) << error;
            const std::vector<double> values = document.records[0].getReals();
            ASSERT_EQ(values.size(), 3u);
            // NaN compares unequal to itself, so only isnan can check it.
            if (std::isnan(c.value)) {
                EXPECT_TRUE(std::isnan(values[1]));
            } else {
                EXPECT_EQ(values[1], c.value);
            }
        }
    }
    // Lowercase after the #, a missing digit before the dot, trailing text and a fraction after
    // INF are each refused as not a number.
    for (const char* token : {"1.#INFX", "1.#", "1.#inf", "-.#INF", "1#INF", "1.#INF0.5"}) {
        FbxDocument document;
        std::string error;
        EXPECT_FALSE(readAscii(std::string("V: 1,") + token + "\n", document, error)) << token;
        EXPECT_NE(error.find("is not a number"), std::string::npos) << token << ": " << error;
    }
}

TEST(FbxAsciiReaderTest, RefusesNestingDeeperThanAnyRealFile) {
    std::string text;
    // 300 open blocks, then 300 closing braces on one line: the text must be refused for its
    // depth, not for its syntax.
    for (int i = 0; i < 300; ++i) {
        text += "A: {\n";
    }
    text += std::string(300, '}');
    FbxDocument document;
    std::string error;
    EXPECT_FALSE(readAscii(text, document, error));
    EXPECT_NE(error.find("records nested too deep"), std::string::npos) << error;
}

// ASCII keeps numbers as int64 or double and texts as quoted text, so the
// comparison is by value; raw bytes are left out.
TEST(FbxAsciiReaderTest, ReadsWhatTheWriterWritesInBothStyles) {
    for (int version : {6100, 7400}) {
        FbxDocument written = everyType(version);
        // Drops the raw 'R' value appended last to Texts; the ASCII comparison leaves raw bytes
        // out.
        written.records[1].properties.pop_back();
        FbxDocument read;
        std::string error;
        ASSERT_TRUE(readAscii(FbxRecordWriter::toAscii(written), read, error)) << error;
        ASSERT_EQ(read.records.size(), written.records.size());
        const FbxRecord* arrays = read.records[3].findChild("Arrays");
        ASSERT_NE(arrays, nullptr);
        // Arrays are compared through getReals, as doubles, since ASCII keeps no element type.
        EXPECT_EQ(arrays->getReals(), written.records[3].children[0].getReals()) << version;
        EXPECT_EQ(read.records[0].getReals(), written.records[0].getReals()) << version;
        EXPECT_EQ(read.records[1].getText(0), "Model::Cube");
        EXPECT_EQ(read.records[2].name, "Empty");
        EXPECT_TRUE(read.records[2].properties.empty());
    }
}
