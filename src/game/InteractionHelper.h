#ifndef GAME_INTERACTIONHELPER_H
#define GAME_INTERACTIONHELPER_H

class BaseEntity;

// Decides what the player may act on: every frame the interactable
// entities offer themselves and the nearest one within reach is kept; the
// interaction key activates it, and an indicator bobs above it.
class InteractionHelper {
public:
    // Reads the reach and the indicator from the settings.
    void init();
    // Starts the frame's search, before the entities are updated.
    void beginFrame();
    // Offered by every interactable entity in its update.
    void consider(BaseEntity* entity);
    // Activates the nearest entity within reach, if there is one.
    void interact();
    // Queues the indicator over the entity within reach.
    void render();
};

#endif
