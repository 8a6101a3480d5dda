% fennick_mex inside Octave: argument checks, refusals, results, output.
1;

% A unit square split into four triangles around a vertex just above the
% middle of its bottom edge; the sliver (1,2,5) is collapsed.
Vq = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0.5 1e-7 0];
Fq = [1 5 4; 5 2 3; 5 3 4; 1 2 5];
% Large triangles only.
Vt = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
Ft = [1 3 2; 1 2 4; 1 4 3; 2 3 4];

g = 'fennick_mex';
errors = {
  'one argument', @() fennick_mex(Vq), 'The number of input arguments must be 2 or 3.'
  'four arguments', @() fennick_mex(Vq, Fq, 1e-7, 1), 'The number of input arguments must be 2 or 3.'
  'none', @() fennick_mex(), 'The number of input arguments must be 2 or 3.'
  '4-column V', @() fennick_mex(zeros(4, 4), Fq), 'Mesh vertex list must be #V by 2 or 3 list of vertex positions'
  '4-column F', @() fennick_mex(Vq, [Fq Fq(:, 1)]), 'Mesh facet size must equal dimension'
  '2-column V, 3-column F', @() fennick_mex(Vq(:, 1:2), Fq), 'Mesh facet size must equal dimension'
  '1 x 2 eps', @() fennick_mex(Vq, Fq, [1e-7 1e-7]), '3rd argument should be scalar'
  'empty eps', @() fennick_mex(Vq, Fq, []), '3rd argument should be scalar'
  % Refusals, made after every check above.
  '2-column mesh', @() fennick_mex(Vq(:, 1:2), Fq(:, 1:2)), 'Mesh must be a triangle mesh: #V by 3 vertices and #F by 3 faces'
  '2-column mesh, bad eps first', @() fennick_mex(Vq(:, 1:2), Fq(:, 1:2), [1 2]), '3rd argument should be scalar'
  'int32 V', @() fennick_mex(int32(Vq), Fq), 'Mesh vertex list must be a real, dense double matrix'
  'sparse V', @() fennick_mex(sparse(Vq), Fq), 'Mesh vertex list must be a real, dense double matrix'
  'single F', @() fennick_mex(Vq, single(Fq)), 'Mesh facet list must be a real, dense double matrix'
  'logical F', @() fennick_mex(Vq, Fq > 0), 'Mesh facet list must be a real, dense double matrix'
  'complex F', @() fennick_mex(Vq, Fq + 1i), 'Mesh facet list must be a real, dense double matrix'
  'char eps', @() fennick_mex(Vq, Fq, 'e'), '3rd argument must be a real, dense double matrix'
  'int8 eps', @() fennick_mex(Vq, Fq, int8(1)), '3rd argument must be a real, dense double matrix'
  'index 0', @() fennick_mex(Vq, [0 1 2]), 'Mesh facet indices must be whole numbers from 1 to #V'
  'index past #V', @() fennick_mex(Vq, [1 2 6]), 'Mesh facet indices must be whole numbers from 1 to #V'
  'fractional index', @() fennick_mex(Vq, [1 2 2.7]), 'Mesh facet indices must be whole numbers from 1 to #V'
  'NaN index', @() fennick_mex(Vq, [NaN 2 3]), 'Mesh facet indices must be whole numbers from 1 to #V'
  '-Inf index', @() fennick_mex(Vq, [1 -Inf 3]), 'Mesh facet indices must be whole numbers from 1 to #V'
  % An unused vertex that makes the size infinite (or NaN, from the first
  % row) would make every face small.
  'Inf vertex', @() fennick_mex([Vt; Inf 0 0], Ft), 'Mesh bounding-box diagonal and its square must be finite'
  'overflowing vertex', @() fennick_mex([Vt; 0 1e200 0], Ft, 0), 'Mesh bounding-box diagonal and its square must be finite'
  'NaN first vertex', @() fennick_mex([NaN 0 0; Vt], Ft + 1), 'Mesh bounding-box diagonal and its square must be finite'
};
for k = 1:rows(errors)
  vorl_expect_error(errors{k, 2}, g, errors{k, 3}, errors{k, 1});
end

% Results: the sliver goes with the default threshold; FF is 1-based, in
% input order; nothing is collapsed with eps 0.
FF = fennick_mex(Vq, Fq);
vorl_check(isequal(FF, [1 2 4; 2 3 4]) && isa(FF, 'double'), 'worked example, default eps');
vorl_check(isequal(fennick_mex(Vq, Fq, 0), Fq), 'eps 0 keeps every face');
vorl_check(isequal(fennick_mex(Vq, Fq, 1e-9), Fq), 'eps 1e-9 keeps the sliver');
vorl_check(isequal(fennick_mex(Vt, Ft), Ft), 'large triangles: FF equals F');
vorl_check(isequal(fennick_mex([Vt; 3 0 0], Ft), Ft), 'finite unused vertex: FF equals F');
vorl_check(isequal(size(fennick_mex(Vt, zeros(0, 3))), [0 3]), 'no faces: 0 x 3');
% A face with a repeated index is dropped even when nothing is small.
vorl_check(isequal(fennick_mex(Vt, [Ft; 1 1 2], 0), Ft), 'repeated index dropped');
% Inputs are not written.
V0 = Vq; F0 = Fq;
fennick_mex(Vq, Fq);
vorl_check(isequal(Vq, V0) && isequal(Fq, F0), 'inputs unchanged');

% Without a requested output the result is still made (as ans), and the
% gateway prints nothing.
clear ans;
out = evalc('fennick_mex(Vq, Fq);');
vorl_check(exist('ans', 'var') && isequal(ans, [1 2 4; 2 3 4]), 'no output requested: ans');
vorl_check(isempty(out), 'prints nothing');
vorl_check(isempty(evalc('FF = fennick_mex(Vt, Ft);')), 'prints nothing with an output');

% Same faces as the fennick program on a noisy torus with slivers.
fennick = vorl_program('fennick');
if ~isempty(fennick)
  [Vr, Fr] = vorl_torus_mesh(20, 12);
  % Pull some vertices almost onto a neighbour to make slivers.
  Vr(7, :) = Vr(8, :) + 1e-6 * [1 0 0];
  Vr(50, :) = 0.5 * (Vr(49, :) + Vr(51, :)) + 1e-7;
  Vr(120, :) = Vr(121, :);
  dir = tempname(pwd());  % in the build tree, the test's working folder
  mkdir(dir);
  mesh = fullfile(dir, 'sliver_torus.obj');
  vorl_write_obj(mesh, Vr, Fr);
  for e = {[], 1e-7, 1e-4}
    if isempty(e{1})
      [status, ~] = system(sprintf('"%s" "%s" >/dev/null 2>&1', fennick, mesh));
      mine = fennick_mex(Vr, Fr);
      label = 'default eps';
    else
      [status, ~] = system(sprintf('"%s" "%s" %.17g >/dev/null 2>&1', fennick, mesh, e{1}));
      mine = fennick_mex(Vr, Fr, e{1});
      label = sprintf('eps %g', e{1});
    end
    theirs = vorl_read_obj_faces(fullfile(dir, 'sliver_torus-collapse.obj'));
    vorl_check(status == 0 && isequal(mine, theirs), ['same faces as the fennick program, ' label]);
    vorl_check(rows(mine) < rows(Fr), ['slivers collapsed, ' label]);
  end
  confirm_recursive_rmdir(false, 'local');
  rmdir(dir, 's');
else
  vorl_check(false, 'fennick program not found');
end

% The process's own standard output stays empty around calls and errors.
out = vorl_run_plain_octave(['V = [0 0 0; 1 0 0; 1 1 0; 0 1 0; 0.5 1e-7 0]; ' ...
    'F = [1 5 4; 5 2 3; 5 3 4; 1 2 5]; FF = fennick_mex(V, F); ' ...
    'try, fennick_mex(V, F, [1 2]); catch, end; printf(''%d '', FF''); disp(''end'')'], {g});
vorl_check(strcmp(out, sprintf('1 2 4 2 3 4 end\n')), sprintf('plain octave-cli output, got [%s]', out));

vorl_done();
