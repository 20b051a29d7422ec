// mdfe/reports/damdfe_rl_retrato.h — the portrait DAMDFE on an A4 sheet: the header with the
// issuer, the QR code and the document's boxes (on every page); the quantities, the key's barcode
// and the authorisation protocol (page 1); the road or waterway data; the carried documents of
// each unloading municipality in two columns; the observation and the status messages at the
// foot of page 1.
#pragma once
#include <string>
#include <vector>

#include "mdfe/reports/damdfe_rl.h"
#include "reports/common/formulario_rl.h"

namespace orvo::mdfe {

class TfrlDAMDFeRLRetrato : public TfrlDAMDFeRL {
 public:
  TfrlDAMDFeRLRetrato();

  void Escalar(double fator) override;

  report::Band* rlb_1_DadosManifesto = nullptr;
  report::Band* rlb_2 = nullptr;
  report::Band* rlb_2_Rodo = nullptr;
  report::Band* rlb_3_Aereo = nullptr;
  report::Band* rlb_4_Aquav = nullptr;
  report::Band* rlb_5_Ferrov = nullptr;
  report::Band* rlb_7_Documentos_Titulos = nullptr;
  report::SubDetail* subItens = nullptr;
  report::Band* rlbItens = nullptr;
  report::Band* rlb_6_Observacao = nullptr;
  report::Panel* RLPanel_Contingencia = nullptr;

  report::Element* Controle(const std::string& nome) const { return FBandas.Controle(nome); }
  std::string Texto(const std::string& nome) const { return FBandas.Texto(nome); }

  // The documents of the unloading municipality (its position in the list) as the list prints
  // them: two entries a line, numbered across the kinds, the even ones on the left.
  static std::vector<std::string> LinhasDosDocumentos(const TMDFe& AMDFe, int AMunicipio);

 private:
  // A part of one municipality's list that one item band prints: a long list is cut into parts
  // that fit a page, so that no line is lost below the page's end.
  struct Trecho {
    int municipio;
    size_t inicio;
    size_t fim;
  };

  void CriarBandas();
  void CriarCabecalho();
  void CriarQuantidadesEChave();
  void CriarRodoviario();
  void CriarAquaviario();
  void CriarDocumentos();
  void CriarObservacao();

  void RLMDFeBeforePrint();
  void rlb_1_DadosManifestoBeforePrint();
  void rlb_2_RodoBeforePrint();
  void rlb_4_AquavBeforePrint();
  void rlbItensBeforePrint();
  void rlbItensAfterPrint();
  void rlb_6_ObservacaoBeforePrint();
  // Puts the observation into its box, every line shown: in a smaller font down to 5 points, and
  // over the room left down to the printing date; a text that does not fit even then raises
  // EOrvoMDFeException naming the manifest and how many lines the box holds.
  void PreencherObservacao(const std::string& texto);

  reports::BandasDoFormulario FBandas;
  int FNumItem = 0;
  std::vector<Trecho> FTrechos;
  std::vector<std::vector<std::string>> FLinhas;  // the list's lines of each municipality
  size_t FTrechoAtual = 0;
};

}  // namespace orvo::mdfe
