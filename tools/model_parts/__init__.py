"""The game's own low-poly models: geometry, pictures and the glTF binary writer."""
