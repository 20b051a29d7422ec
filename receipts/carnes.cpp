#include "receipts/carnes.h"

#include "reports/common/formulario_rl.h"

namespace orvo::receipts {
namespace {

using report::Alignment;

// A thick rule across the coupon.
void Regua(report::Band& banda, const std::string& nome, double topo, double largura) {
  reports::Linha(banda, nome, report::Shape::Kind::HorizontalLine, 0, topo, largura).PenWidth = 3;
}

}  // namespace

TfrmCarnesBelvo::TfrmCarnesBelvo(TAmbienteComprovante ambiente)
    : TfrmComprovante(std::move(ambiente)), FArquivo(FAmbiente.Arquivo(kArquivoCarne)) {
  reports::TRLReport& r = Modelo40ColA;
  PapelDoComprovante(r, "Modelo40ColA", "Carnê de pagamento", 84, 400, {4, 5, 8, 1});
  const double w = r.PrintableWidth();

  rlbLogo = CriarBlocoLogo(r, "rlbLogo");
  rlbLogo.Banda->BeforePrint = [this](report::Band&, bool&) {
    CarregarLogoDoArquivo(*rlbLogo.Imagem, FAmbiente, TArquivoComprovante(FArquivo));
  };
  TEstiloBlocoEmpresa estilo = EstiloEmpresaPadrao();
  estilo.Linhas = 4;
  estilo.Altura = 68;
  rlbEmpresa = CriarBlocoEmpresa(r, "rlbEmpresa", FArquivo, estilo);

  report::Band& topo = r.AddBand(report::BandType::Header, "rlbTopo", 168);
  rlbTopo = &topo;
  Regua(topo, "rlsTopo", 1, w);
  reports::Rotulo(topo, "rllTitulo", "CARNÊ DE PAGAMENTO", 0, 6, w, 17, 0, 11, true, Alignment::Center);
  reports::Rotulo(topo, "rllCliente", "", 0, 25, w, 13, 0, 8, true);
  const char* cliente[][2] = {
      {"rllCpfCnpj", "CPF/CNPJ"}, {"rllEndereco", "ENDEREÇO"}, {"rllBairro", "BAIRRO"}, {"rllCidade", "CIDADE"}};
  for (int i = 0; i < 4; ++i) CampoAoLado(topo, cliente[i][0], cliente[i][1], 0, 40 + 12.0 * i, 62, w - 62, 7);
  Regua(topo, "rlsMeio", 92, w);
  const double coluna = w / 3;
  const char* campos[][2] = {{"rllDocto", "CONTRATO"},       {"rllParcela", "PARCELA"}, {"rllEmissao", "EMISSÃO"},
                             {"rllVencimento", "VENCIMENTO"}, {"rllMora", "MORA"},       {"rllValor", "VALOR"}};
  for (int i = 0; i < 6; ++i)
    CampoComTitulo(topo, campos[i][0], campos[i][1], coluna * (i % 3), 98 + 34.0 * (i / 3), coluna, 9, 11,
                   Alignment::Center);
  auto rotulo = [&topo](const char* nome) -> report::Label& { return dynamic_cast<report::Label&>(*topo.Find(nome)); };
  rotulo("rllVencimento").Font.Bold = true;
  rotulo("rllVencimento").Font.Underline = true;
  rotulo("rllValor").Font.Bold = true;
  topo.BeforePrint = [this](report::Band&, bool&) { rlbTopoBeforePrint(); };
  RegistrarModelo(r);
}

void TfrmCarnesBelvo::FormCreate() {
  const bool sem_juros = Configuracao().Logico("Geral", "bNaoJuros", false);
  rlbTopo->Find("rllMoraTitulo")->Visible = !sem_juros;
  rlbTopo->Find("rllMora")->Visible = !sem_juros;
  // Last: a logo that cannot be read ends the creation here.
  AplicarCabecalho(LerConfiguracaoCabecalho(Configuracao(), "LogoCpeCarne", "bLogoCpeCarne"), FAmbiente,
                   {rlbEmpresa.Banda}, {rlbLogo});
}

void TfrmCarnesBelvo::rlbTopoBeforePrint() {
  const TArquivoComprovante ini(FArquivo);
  // The coupon loads the logo as well, so a logo that cannot be read ends the print even when
  // the logo block is not shown.
  CarregarLogoDoArquivo(*rlbLogo.Imagem, FAmbiente, ini);
  auto preencher = [this](const char* nome, const std::string& valor) {
    dynamic_cast<report::Label&>(*rlbTopo->Find(nome)).Caption = valor;
  };
  preencher("rllCliente", ini.LerTexto("cliente", "Nome") + " (" + ini.LerTexto("cliente", "Codigo") + ")");
  preencher("rllCpfCnpj", ini.LerTexto("cliente", "CpfCnpj"));
  preencher("rllEndereco", ini.LerTexto("cliente", "Ender"));
  preencher("rllBairro", ini.LerTexto("cliente", "Bairro"));
  preencher("rllCidade", ini.LerTexto("cliente", "Cidade"));
  for (const char* chave : {"Docto", "Parcela", "Emissao", "Vencimento", "Mora", "Valor"})
    preencher(("rll" + std::string(chave)).c_str(), ini.LerTexto("titulo", chave));
}

}  // namespace orvo::receipts
