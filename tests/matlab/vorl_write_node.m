% vorl_write_node(path, P): NODE file of the points P (#P x 3), 1-based.
function vorl_write_node(path, P)
  fid = fopen(path, 'w');
  fprintf(fid, '%d %d 0 0\n', rows(P), columns(P));
  fprintf(fid, ['%d' repmat(' %.17g', 1, columns(P)) '\n'], [(1:rows(P))', P]');
  fclose(fid);
end
