#ifndef PLATFORM_FBXOBJECTGRAPH_H
#define PLATFORM_FBXOBJECTGRAPH_H

#include <map>     // objects and connections by key
#include <string>  // keys
#include <vector>  // connections in file order

#include "platform/FbxDocument.h"  // the records

namespace platform {

// A connection to an object: the source belongs to the object ("OO") or
// to one of its properties ("OP", which names it).
struct FbxLink {
    std::string kind;
    std::string source;
    std::string property;
};

// The objects of an FBX file and the connections between them. FBX 7 keys
// objects by a number and connects them with "C" records, FBX 6 by their
// name ("Model::Cube") with "Connect" records; both are kept by text keys
// here, so that the scene is built alike for both generations.
class FbxObjectGraph {
public:
    // The graph refers to the document's records, which readers may then
    // take arrays from.
    explicit FbxObjectGraph(FbxDocument& document);

    // The key of the scene's root node: "0" in FBX 7, "Model::Scene" in FBX 6.
    const std::string& getRootKey() const;
    // The object of that key; null when there is none.
    FbxRecord* find(const std::string& key) const;
    // The connections to the object of that key, in file order.
    const std::vector<FbxLink>& linksTo(const std::string& key) const;

private:
    std::string rootKey;
    std::map<std::string, FbxRecord*> objects;
    std::map<std::string, std::vector<FbxLink>> links;
};

}  // namespace platform

#endif
