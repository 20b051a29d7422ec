// nfe/danfe_report.h — the base of the NF-e and NFC-e printers: the link to the NF-e
// component, the print calls the report forms implement (each raises here), the texts the
// forms print for items and for the additional information, and the item and total values
// they print.
#pragma once
#include <string>

#include "dfe/dfe_conversao.h"
#include "dfe/dfe_report.h"
#include "nfe/codes/qzd_conversao_nfe.h"
#include "nfe/danfe_nfe_base.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/enum_set.h"

namespace orvo::nfe {

class TOrvoNFe;
class TNFe;

// How the report forms print the approximate taxes.
enum class TqzdTributos : std::uint8_t { trbNenhum, trbNormal, trbSeparadamente };
// The item's additional information: not printed, after the product text, or apart.
enum class TinfAdcProd : std::uint8_t { infNenhum, infDescricao, infSeparadamente };
// The parts of an item's net value.
enum class TValorLiquido : std::uint8_t { TVLFrete, TVLDesconto, TVLOutros, TVLSeguros };
using TValorLiquidoFlag = rtl::EnumSet<TValorLiquido>;

class TOrvoDFeDANFeReport : public dfe::TOrvoDFeReport, public TOrvoDANFeNFeBase {
 public:
  explicit TOrvoDFeDANFeReport(foundation::TOrvoComponent* AOwner = nullptr);
  ~TOrvoDFeDANFeReport() override;

  foundation::TOrvoComponent& ComponenteDoDANFe() override { return *this; }
  std::string ClassName() const override { return "TOrvoDFeDANFeReport"; }

  // ---- Link to the NF-e component ------------------------------------------------------
  // Only a TOrvoNFe is accepted ("OrvoDANFE.NFE deve ser do tipo TOrvoNFe", the old link
  // kept). The old component loses this printer, the new one gets it; both sides are tied
  // so that either one going clears the link.
  void SetOrvoNFe(foundation::TOrvoComponent* AValue) override;
  // The linked component as the NF-e component it is; none when unlinked.
  TOrvoNFe* NFeVinculada() const { return FNFe; }
  void Notification(const foundation::TOrvoComponent* AComponent) override;

  std::string ArquivoPDF() const override { return ArquivoPDFGerado(); }
  int IndexImpressaoIndividual() const override { return FIndexImpressaoIndividual; }
  void SetIndexImpressaoIndividual(int AValue) override { FIndexImpressaoIndividual = AValue; }

  // ---- Settings ------------------------------------------------------------------------
  bool QuebraLinhaEmDetalhamentos = true;  // item details split by CR LF, else by " - "
  bool ImprimeTotalLiquido = false;
  TqzdTributos ImprimeTributos = TqzdTributos::trbNormal;
  bool ExibeICMSDesoneradoComoDesconto = false;
  bool ExibeTotalTributosItem = false;
  TinfAdcProd ExibeInforAdicProduto = TinfAdcProd::infDescricao;
  bool ImprimeCodigoEan = false;
  bool ImprimeInfContr = true;
  bool ImprimeNomeFantasia = false;
  bool ImprimeXPedNItemPed = false;

  std::string Protocolo;
  bool Cancelada = false;
  rtl::Currency vTribFed;
  rtl::Currency vTribEst;
  rtl::Currency vTribMun;
  std::string FonteTributos;
  std::string ChaveTributos;

  // ---- Printing (the report forms implement them; here each raises
  // "<operation> não implementado em: <class name>") -----------------------------------------
  void ImprimirDANFE(const TNFe* ANFe = nullptr) override;
  // Prints with Cancelada set, cleared again afterwards also on failure.
  void ImprimirDANFECancelado(const TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumido(const TNFe* ANFe = nullptr) override;
  void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) override;
  void ImprimirDANFEPDF(std::string& AStream, const TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr) override;
  void ImprimirDANFEResumidoPDF(std::string& AStream, const TNFe* ANFe = nullptr) override;
  void ImprimirEVENTO(const TNFe* ANFe = nullptr) override;
  void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr) override;
  virtual void ImprimirEVENTOPDF(std::string& AStream, const TNFe* ANFe = nullptr);
  void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr) override;
  void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr) override;
  virtual void ImprimirINUTILIZACAOPDF(std::string& AStream, const TNFe* ANFe = nullptr);
  virtual void ImprimirCupomVerde(const std::string& QRCode, const std::string& MsgRodape,
                                  const TNFe* ANFe = nullptr);

  // ---- Separators ------------------------------------------------------------------------
  // CR LF with QuebraLinhaEmDetalhamentos, else " - ".
  virtual std::string SeparadorDetalhamentos();
  // The line-break mark inside document texts: the linked component's QuebradeLinha, "|"
  // without a link.
  std::string CaractereQuebraDeLinha() const;

  // ---- Item texts (inItem: the 0-based position in the item list; a position outside it
  // gives the empty text) -------------------------------------------------------------------
  virtual std::string ManterCodigo(const std::string& scEAN, const std::string& scProd);
  virtual std::string ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant);
  virtual std::string ManterUnidades(const std::string& sUCom, const std::string& sUTrib);
  virtual std::string ManterQuantidades(double dQCom, double dQTrib = 0);
  virtual std::string ManterValoresUnitarios(double dVCom, double dVTrib = 0);
  virtual std::string ManterInfAdFisco(const TNFe& ANFe);
  // " CNPJ: " or " CPF: " and the masked number; empty for an empty text.
  virtual std::string TrataDocumento(const std::string& sCNPJCPF);
  virtual std::string ManterinfAdProd(const TNFe& aNFE, int inItem);
  virtual std::string ManterXPedNItemPed(const TNFe& aNFE, int inItem);
  virtual std::string ManterInfCompl(const TNFe& ANFe);
  virtual std::string ManterInfContr(const TNFe& ANFe);
  virtual std::string ManterObsFisco(const TNFe& ANFe);
  virtual std::string ManterProcreferenciado(const TNFe& ANFe);
  virtual std::string ManterVprod(double dVProd, double dvDesc);
  virtual std::string ManterCst(TqzdCRT dCRT, dfe::TCSOSNIcms dCSOSN, dfe::TCSTIcms dCST);
  virtual std::string ManterdvTotTrib(double dvTotTrib);
  // The product text followed by the item's additional information and its order numbers.
  std::string ManterXProd(const TNFe& aNFE, int inItem);

  // ---- Values ------------------------------------------------------------------------------
  // vProd less the discount (with relieved ICMS when counted as discount) plus vOutro plus
  // freight and insurance, each part only when its flag is in the set (freight and insurance
  // go together under either flag); 0 for an invalid position.
  double CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem, TValorLiquidoFlag ATipoCalculo);
  double CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem);
  double CalcularValorDescontoItem(const TNFe& ANFE, int ANItem);
  double CalcularValorDescontoTotal(const TNFe& ANFE);

  // The file settings' folder of the document the individual-print index picks.
  std::string MontarPastaPDF(const std::string& APasta) override;

 protected:
  // Raises "<operation> não implementado em: <class name>".
  [[noreturn]] void NaoImplementado(const char* operacao) const;

 private:
  TOrvoNFe* FNFe = nullptr;
};

}  // namespace orvo::nfe
