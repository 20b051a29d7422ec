#include "receipts/formulario_comprovante.h"

#include "foundation/base.h"
#include "platform/barcode/barcode.h"
#include "platform/rtl/utf8_text.h"
#include "reports/common/formulario_rl.h"

namespace orvo::receipts {

std::string TAmbienteComprovante::Arquivo(std::string_view nome) const {
  if (nome.find('/') != std::string_view::npos) return std::string(nome);
  return PastaPrograma + std::string(nome);
}

const std::vector<TConfiguracaoComprovante::TChave>& TConfiguracaoComprovante::ChavesLogicas() {
  static const std::vector<TChave> chaves = {
      {"Geral", "bEmpCpe"},       {"Geral", "bLogoCpe"},      {"Geral", "bLogoCpeCarne"},
      {"Geral", "bLogoCpeTroca"}, {"Geral", "bLogoCpeRecibo"}, {"Geral", "bLogoCpeCond"},
      {"Geral", "bNaoJuros"},     {"Geral", "MaiorEsp"},      {"DANFE", "ListarForma"},
      {"DANFE", "ListarPrazo"},
  };
  return chaves;
}

TConfiguracaoComprovante TConfiguracaoComprovante::Ler(const TAmbienteComprovante& ambiente) {
  TConfiguracaoComprovante c;
  c.FIni = std::make_shared<const rtl::TMemIniFile>(ambiente.Arquivo(kArquivoConfiguracaoComprovante));
  std::string motivos;
  for (const TChave& k : ChavesLogicas()) {
    const std::string valor = c.FIni->ReadString(k.secao, k.chave, "");
    const std::string texto = rtl::Trim(valor);
    if (texto.empty() || texto == "0" || texto == "1") continue;
    motivos += (motivos.empty() ? "" : "; ") + ("[" + std::string(k.secao) + "] " + std::string(k.chave) + "=\"" +
                                               valor + "\": não é 0 (desligado) nem 1 (ligado)");
  }
  if (!motivos.empty())
    throw foundation::EOrvoException("Configuração não lida (" + std::string(kArquivoConfiguracaoComprovante) +
                                     "): " + motivos + ". O comprovante não foi impresso.");
  return c;
}

bool TConfiguracaoComprovante::Logico(std::string_view secao, std::string_view chave, bool padrao) const {
  const std::string texto = rtl::Trim(FIni->ReadString(secao, chave, ""));
  return texto.empty() ? padrao : texto == "1";
}

std::string TConfiguracaoComprovante::Texto(std::string_view secao, std::string_view chave) const {
  return FIni->ReadString(secao, chave, "");
}

TfrmComprovante::TfrmComprovante(TAmbienteComprovante ambiente)
    : FAmbiente(std::move(ambiente)), FConfiguracao(TConfiguracaoComprovante::Ler(FAmbiente)) {}

TfrmComprovante::~TfrmComprovante() = default;

reports::TRLReport* TfrmComprovante::Modelo(std::string_view nome) const {
  for (reports::TRLReport* modelo : FModelos)
    if (modelo->Name == nome) return modelo;
  return nullptr;
}

void TfrmComprovante::RegistrarModelo(reports::TRLReport& modelo) { FModelos.push_back(&modelo); }

void TfrmComprovante::LigarLacoDeRegistros(reports::TRLReport& modelo) {
  modelo.OnDataRecord = [this](int, bool& Eof, report::RecordAction& Action) {
    Eof = fEOF < fSeqProd;
    Action = report::RecordAction::UseIt;
  };
}

void TfrmComprovante::Criar() {
  try {
    FormCreate();
  } catch (const std::exception& e) {
    if (FAmbiente.TratarExcecao) FAmbiente.TratarExcecao(e);
  }
}

void PapelDoComprovante(reports::TRLReport& modelo, const std::string& nome, const std::string& titulo,
                        double largura, double comprimento, const TMargens& margens) {
  modelo.Name = nome;
  modelo.Title = titulo;
  reports::PapelSemLimiteDeAltura(modelo.PageSetup, largura, comprimento);
  modelo.PageSetup.LeftMargin = margens.Esquerda;
  modelo.PageSetup.TopMargin = margens.Topo;
  modelo.PageSetup.RightMargin = margens.Direita;
  modelo.PageSetup.BottomMargin = margens.Base;
}

report::Label& CampoComTitulo(report::Band& banda, const std::string& nome, const std::string& titulo,
                              double esquerda, double topo, double largura, double tamanho_titulo,
                              double tamanho_valor, report::Alignment alinhamento) {
  const report::Label& legenda = reports::Rotulo(banda, nome + "Titulo", titulo, esquerda, topo, largura,
                                                 tamanho_titulo + 5, 0, tamanho_titulo, true, alinhamento);
  return reports::Rotulo(banda, nome, "", esquerda, legenda.Bottom(), largura, tamanho_valor + 7, 0, tamanho_valor,
                         false, alinhamento);
}

report::Label& CampoAoLado(report::Band& banda, const std::string& nome, const std::string& titulo, double esquerda,
                           double topo, double largura_titulo, double largura_valor, double tamanho) {
  reports::Rotulo(banda, nome + "Titulo", titulo, esquerda, topo, largura_titulo, tamanho + 5, 0, tamanho, true);
  return reports::Rotulo(banda, nome, "", esquerda + largura_titulo, topo, largura_valor, tamanho + 5, 0, tamanho);
}

report::Label& TarjaDeTitulo(report::Band& banda, const std::string& nome, const std::string& titulo, double esquerda,
                             double topo, double largura, double altura, double tamanho) {
  auto& tarja = banda.Add<report::Label>(nome);
  tarja.Caption = titulo;
  tarja.Left = esquerda;
  tarja.Top = topo;
  tarja.Width = largura;
  tarja.Height = altura;
  tarja.Color = report::clBlack;
  tarja.Font.Size = tamanho;
  tarja.Font.Bold = true;
  tarja.Font.Color = report::clWhite;
  tarja.Alignment = report::Alignment::Center;
  tarja.Layout = report::VerticalAlignment::Center;
  return tarja;
}

TCodigoDeBarrasComprovante::TCodigoDeBarrasComprovante() {
  Symbology = barcode::Symbology::Code128;
  Alignment = report::Alignment::Center;
}

void TCodigoDeBarrasComprovante::AdjustSize() {
  const barcode::Symbol simbolo = barcode::Encode(Symbology, Caption);
  ModuleWidth = simbolo.Empty() ? 0 : Width / (simbolo.Columns + 20);
  report::Barcode::AdjustSize();
}

}  // namespace orvo::receipts
