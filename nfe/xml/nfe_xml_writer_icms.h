// nfe/xml/nfe_xml_writer_icms.h — the ICMS element of one NF-e item: exactly one group,
// chosen by the emitter's tax regime (CRT) and the item's CST or CSOSN, whose fields follow
// the layout version, the issuer's state, the final-consumer flag and the writer's forcing
// settings. Every field goes through the writer's GerarCampo, so its findings become alerts
// and the element is written all the same.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "dfe/dfe_conversao.h"
#include "platform/rtl/currency.h"

namespace orvo::rtl {
class Variant;
}  // namespace orvo::rtl

namespace orvo::dfe {
class TOrvoXmlWriter;
class TOrvoXmlNode;
}  // namespace orvo::dfe

namespace orvo::nfe {

class TNFe;
struct TICMS;
class TNFeXmlWriterOptions;

class TNFeXmlWriterICMS {
 public:
  // `writer` makes the elements and records the alerts; the forcing settings are read from
  // `opcoes` at each call; `FormatoAliq4ou2` is the writer's field that the deferral rate of
  // the single-phase fuel group sets. All of them must outlive this object.
  TNFeXmlWriterICMS(dfe::TOrvoXmlWriter& writer, const TNFe& nfe, const TNFeXmlWriterOptions& opcoes,
                    dfe::TOrvoTipoCampo& FormatoAliq4ou2);

  // The ICMS element of item `item` (zero-based position in Det), detached, of the writer's
  // output document. rtl::EListError for an item outside the list.
  std::unique_ptr<dfe::TOrvoXmlNode> GerarICMS(int item);

  // A field: layout ID, tag and the description alerts carry.
  struct TRotulo {
    std::string_view id;
    std::string_view tag;
    std::string_view descricao;
  };

 private:
  // ---- fields, appended to the group being written ----
  void Campo(dfe::TOrvoTipoCampo tipo, const TRotulo& r, int min, int max, int ocorrencias, const rtl::Variant& valor);
  void Texto(const TRotulo& r, int min, int max, int ocorrencias, const std::string& valor);
  void Valor(const TRotulo& r, int ocorrencias, rtl::Currency valor);  // money, two decimals
  void Percentual(const TRotulo& r, int ocorrencias, rtl::Currency valor);  // four or two decimals by version

  // ---- field blocks shared by the groups ----
  void GerarOrigemCST();
  void GerarModBC(int ocorrencias);
  void GerarFCP(const TRotulo* rotulos);
  void GerarFCPDiferido();
  void GerarST(bool pMVASTComDuasCasas);
  void GerarFCPST();
  void GerarDesoneracao(bool condicaoDoGrupo, const TRotulo* rotulos);
  void GerarDesoneracaoST();
  void GerarPartilha(bool cstDePartilha);
  void GerarSTRetido();
  void GerarFCPSTRetido(std::string_view idBase);
  void GerarICMSEfetivo();
  void GerarCreditoSN();

  // ---- groups of the normal regime ----
  void GerarICMS00();
  void GerarICMS10();  // and the partition group of CST 10
  void GerarICMS20();  // and the partition value of CST 20
  void GerarICMS30();
  void GerarICMS40();  // CST 40, 41 and 50
  void GerarICMS51();
  void GerarICMS60();
  void GerarICMS70();
  void GerarICMS90();  // and the partition group of CST 90
  void GerarICMSST();  // ST repass of CST 41 and 60
  // ---- Simples Nacional ----
  void GerarICMSSN();
  // ---- single-phase fuel ----
  void GerarICMS02();
  void GerarICMS15();
  void GerarICMS53();
  void GerarICMS61();

  void GerarGrupoNormal(dfe::TOrvoXmlNode& icms);
  void GerarGrupoMonofasico(dfe::TOrvoXmlNode& icms);

  bool Versao(int centesimos) const { return FVersao >= centesimos; }

  dfe::TOrvoXmlWriter& FWriter;
  const TNFe& FNFe;
  const TNFeXmlWriterOptions& FOpcoes;
  dfe::TOrvoTipoCampo& FFormatoAliq4ou2;

  // State of the call being written.
  const TICMS* FICMS = nullptr;
  dfe::TOrvoXmlNode* FGrupo = nullptr;
  int FVersao = 0;  // infNFe.Versao in hundredths (400 is 4.00)
  bool FpUsar_tcDe4 = false;
  dfe::TOrvoTipoCampo FormatoValor4ou2 = dfe::TOrvoTipoCampo::tcDe2;
  bool FForcar938 = false;
  bool FForcar906 = false;
};

}  // namespace orvo::nfe
