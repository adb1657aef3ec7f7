"""Parts of the main scene: one module per part, each with build(scene)."""
