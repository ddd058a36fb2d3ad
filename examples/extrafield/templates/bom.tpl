# Bill of materials of the selected piping: one line per pipe, elbow and component. Each kind
# is sorted by its own keys and put before the kinds of the filters above it: pipes first (by
# class, then outside diameter), then elbows (by class, then bend radius), then components (by
# family, then sizes as text). The summary directives write nothing: no totals.
$(extension=txt)Bill of materials
kind; class or family; size; length or angle
$(filter:population:Component)$(sort:tubewright:family_path)$(sort:tubewright:sorted_DN)$(repeat)component; $(attribute:tubewright:family_path); $(attribute:tubewright:nominal_diameters);
$(filter:population:Elbow)$(sort:tubewright:elbow_class)$(sort:tubewright:curvature)$(repeat)elbow; $(attribute:tubewright:elbow_class); $(attribute:tubewright:sorted_DN); $(attribute:tubewright:angle)
$(filter:population:Pipe)$(sort:tubewright:pipe_class)$(sort:tubewright:OD)$(repeat)pipe; $(attribute:tubewright:pipe_class); $(attribute:tubewright:sorted_DN); $(attribute:tubewright:length)
$(end-filter)$(end-repeat)End of bill of materials
