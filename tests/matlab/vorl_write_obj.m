% vorl_write_obj(path, V, F): OBJ file with round-trip coordinates and
% 1-based faces.
function vorl_write_obj(path, V, F)
  fid = fopen(path, 'w');
  fprintf(fid, 'v %.17g %.17g %.17g\n', V');
  fprintf(fid, 'f %d %d %d\n', F');
  fclose(fid);
end
