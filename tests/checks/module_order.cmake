# The declared order of the engine's modules and of the game's subsystems, bottom-up: the sources
# of a folder include headers of their own folder and of folders listed before it, never of one
# listed after it (source.include_direction, include_direction.cmake, keeps it so). The engine as
# a whole sits below the game, and both below the apps. A folder listed with its parent's name in
# front (render/gl) is a module apart from its parent; every other sub-folder belongs to its
# parent (audio/openal is audio's).
set(INKHOLD_ENGINE_MODULES
    core       # objects, components, the world, layers and layer masks, log, math
    time       # the clocks
    json       # JSON records
    routine    # calls by name, stepped routines
    scene      # templates, fields, resources, scenes
    input      # the pointer
    prefs      # stored settings
    anim       # animators, controllers, curves
    nav        # navigation agents and the walkable ground
    audio      # clips, sources, the mixer (and the OpenAL back end)
    render     # cameras, materials, models, particles, trails: what the GL back end draws
    physics    # colliders, bodies, ray casts, the pointer in the 3D world (through the camera)
    ui         # canvases, graphics, controls, the UI's pointer events
    host       # host bridge, services, the desktop host's advertisement overlay (a UI)
    window     # the window and its input (GLFW)
    runtime    # the frame, the run's reset, boot, validation, and the installer of every module
    render/gl  # the GL back end, which the app makes and attaches to the frame's Draw stage
)

set(INKHOLD_GAME_SUBSYSTEMS
    effects  # tweens, frame animations and render helpers, on the engine alone
    widgets  # listeners, scrollers and lists, on the engine alone
    core     # singletons, the game's flow, tables, stored progress, sounds
    battle   # units, the castle, the registry, arrows and coin boxes
    draw     # the strokes that place units and the ink they spend, placement, flights
    ui       # the screens and the HUD, answering the flow's and the battle's listeners
    checks   # the content checks of --validate, which look at every kind of content
    dev      # the Gallery and the Sandbox, for development builds only
)
# Files directly in game/ (the game's installer) stand above every subsystem.
