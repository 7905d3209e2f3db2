# Run over the dsp.ttl JUCE writes for the LV2 build. JUCE gives each
# discrete parameter's scale points normalised values (0 .. 1) while the
# parameter itself runs over its own range; the effect types run 0 .. 28, so
# their points are put back on the type numbers and marked as integers, and
# a host shows each type's name at its value.
/^plug:[a-z]+_fxslot1$/ { inType = 1 }
/^$/ { inType = 0 }
inType && /lv2:portProperty lv2:enumeration/ { sub(/lv2:enumeration/, "lv2:enumeration , lv2:integer") }
inType && /rdf:value/ {
    match($0, /rdf:value [0-9.eE+-]+/)
    normalised = substr($0, RSTART + 10, RLENGTH - 10) + 0
    sub(/rdf:value [0-9.eE+-]+/, "rdf:value " int(normalised * 28 + 0.5))
}
{ print > out }
