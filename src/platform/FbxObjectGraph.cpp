/*
 * Indexes the records of a document's "Objects" list by key and files each connection under the
 * key of the object it leads to, so the scene can walk from the root key to the objects linked to
 * it. The maps hold pointers into the document's records, which must outlive the graph.
 */
#include "platform/FbxObjectGraph.h"

namespace platform {

FbxObjectGraph::FbxObjectGraph(FbxDocument& document) {
    const bool numbered = document.hasNumberedObjects();
    rootKey = numbered ? "0" : "Model::Scene";
    if (FbxRecord* list = document.findRecord("Objects")) {
        for (FbxRecord& object : list->children) {
            const std::string key =
                numbered ? std::to_string(object.getInteger(0)) : object.getText(0);
            // emplace leaves an existing entry alone, so the first object of a repeated key is the
            // one kept.
            objects.emplace(key, &object);
        }
    }
    if (const FbxRecord* list = document.findRecord("Connections")) {
        for (const FbxRecord& connection : list->children) {
            if (numbered && connection.name == "C") {
                // For example C: "OO", 123, 0 is filed under "0" as {"OO", "123", ""}: getInteger
                // skips the texts, and an absent property text reads as empty.
                links[std::to_string(connection.getInteger(1))].push_back(FbxLink{
                    connection.getText(0), std::to_string(connection.getInteger(0)),
                    connection.getText(1)});
            } else if (!numbered && connection.name == "Connect") {
                links[connection.getText(2)].push_back(
                    FbxLink{connection.getText(0), connection.getText(1), connection.getText(3)});
            }
        }
    }
}

const std::string& FbxObjectGraph::getRootKey() const {
    return rootKey;
}

FbxRecord* FbxObjectGraph::find(const std::string& key) const {
    const auto found = objects.find(key);
    return found != objects.end() ? found->second : nullptr;
}

const std::vector<FbxLink>& FbxObjectGraph::linksTo(const std::string& key) const {
    // A static empty list lets an unknown key still be answered by reference.
    static const std::vector<FbxLink> none;
    const auto found = links.find(key);
    return found != links.end() ? found->second : none;
}

}  // namespace platform
