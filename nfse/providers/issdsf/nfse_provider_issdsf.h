// nfse/providers/issdsf/nfse_provider_issdsf.h — the ISSDSF provider.
//
// Every note carries two authentication texts. The RPS document's "Assinatura" is the SHA-1 digest
// of a fixed-width text of its key values (the writer computes it). The provider also signs a
// second fixed-width text of the note with the company certificate (RSA-SHA1, Base64) before the
// note's document is written, and keeps it in the note (NFSe.Assinatura). Both texts are hashed as
// Windows-1252 bytes, whatever the process locale; amounts always with "." before the cents.
//
// ISSCampinas is the same provider with its city's differences (nfse/providers/isscampinas/).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

class TNotaFiscal;

class TOrvoNFSeProviderISSDSF : public TOrvoNFSeProviderProprio {
 public:
  using TOrvoNFSeProviderProprio::TOrvoNFSeProviderProprio;

  void ConfigurarProvedor() override;
  std::unique_ptr<TNFSeWClass> InstanciarGravadorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TNFSeRClass> InstanciarLeitorXml(TNFSe& ANFSe) override;
  std::unique_ptr<TOrvoNFSeXWebservice> InstanciarWebservice(TMetodo AMetodo) override;

  // The deduction types as ISSDSF names them ("Servicos", "Mapa de Const. Civil", "Despesas com
  // Materiais"...); reading compares without regard to case and gives tdNenhum for any other text.
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, std::string_view s) override;

  // The note's signed text: TextoAssinadoRps in Windows-1252 bytes, signed RSA-SHA1 with the
  // certificate's private key, in Base64, kept in NFSe.Assinatura. Without a usable certificate the
  // security facade's exception reaches the caller and the note is left as it was.
  virtual void GerarAssinaturaRps(TNotaFiscal& ANota);
  // The text the certificate signs: registration (11), series (5, blanks), number (12), the note's
  // issue date, taxation letter (2, blanks), NFS-e situation ("N", "C" or nothing), retention
  // letter, services and deductions (15 digits each), CNAE (digits, 10) and the taker's document
  // (14). UTF-8 text.
  virtual std::string TextoAssinadoRps(const TNFSe& ANFSe);

 protected:
  // The signed text's frame with the layout's taxation piece (before padding) and taker piece.
  std::string MontarTextoAssinadoRps(const TNFSe& ANFSe, const std::string& ATributacao,
                                     const std::string& ATomador);
};

}  // namespace orvo::nfse
