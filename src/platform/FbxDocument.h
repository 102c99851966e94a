#ifndef PLATFORM_FBXDOCUMENT_H
#define PLATFORM_FBXDOCUMENT_H

#include <vector>  // the top-level records

#include "platform/FbxRecord.h"  // the record tree

namespace platform {

// A whole FBX file as a record tree, before any scene meaning is given to it.
struct FbxDocument {
    // The file format version, 6100 for FBX 6.1 up to 7500 and beyond for
    // FBX 7.5; binary files state it in their header, ASCII files in the
    // record FBXHeaderExtension/FBXVersion.
    int version = 0;
    std::vector<FbxRecord> records;

    // FBX 7 keys its objects by number, FBX 6 by name.
    bool hasNumberedObjects() const { return version >= 7000; }

    // The first top-level record of that name; null when there is none.
    FbxRecord* findRecord(const char* name) {
        for (FbxRecord& record : records) {
            if (record.name == name) {
                return &record;
            }
        }
        return nullptr;
    }
};

}  // namespace platform

#endif
