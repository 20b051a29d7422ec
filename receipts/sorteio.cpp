#include "receipts/sorteio.h"

#include "receipts/arquivo_comprovante.h"
#include "receipts/troca.h"
#include "reports/common/formulario_rl.h"

namespace orvo::receipts {

TfrmSorteio::TfrmSorteio(TAmbienteComprovante ambiente) : TfrmComprovante(std::move(ambiente)) {
  reports::TRLReport& r = Modelo40ColA;
  PapelDoComprovante(r, "Modelo40ColA", "Cupom de sorteio", 80, 400, {1, 0, 2, 3});
  const double w = r.PrintableWidth();

  rlbTopo = &r.AddBand(report::BandType::Header, "rlbTopo", 0);
  double y = MontarTopoDoVale(*rlbTopo, "CUPOM DE SORTEIO", w) + 8;
  // Captions in white on black, and thick rules for the customer to write on.
  auto regua = [this, w](const std::string& nome, double topo) {
    reports::Linha(*rlbTopo, nome, report::Shape::Kind::HorizontalLine, 0, topo, w).PenWidth = 3;
  };
  TarjaDeTitulo(*rlbTopo, "rllNome", "   NOME COMPLETO", 0, y, w, 16, 9).Alignment = report::Alignment::Left;
  regua("rlsNome1", y + 44);
  regua("rlsNome2", y + 76);
  y += 88;
  TarjaDeTitulo(*rlbTopo, "rllTelefone", "  TELEFONE", 0, y, w, 16, 9).Alignment = report::Alignment::Left;
  regua("rlsTelefone", y + 44);
  rlbTopo->Height = y + 52;
  rlbTopo->BeforePrint = [this](report::Band&, bool&) {
    PreencherTopoDoVale(*rlbTopo, TArquivoComprovante(FAmbiente.Arquivo(kArquivoSorteio)), "sorteio");
  };
  RegistrarModelo(r);
}

}  // namespace orvo::receipts
