// nfse_legacy/escrita/pnfs_nfse_w_webfisco.h — the writer of the WebFisco layout: one note as the
// flat record "EnvNfe" of 129 short-named fields in a fixed order (access data, taker, six invoice
// slots, eight service slots of several kinds, values and taxes, Simples Nacional data), each
// written whatever the data, nearly all with the attribute xsi:type="xsd:string".
//
// Only the first slot of each kind carries data (of the service items, only the first is read);
// the fields the layout always leaves empty raise "Nenhum valor informado", so GerarXml answers
// false for every note while the record is complete. A note without service items is written
// with the first item's fields empty or 0 and the alert "Nenhum serviço informado".
//
// Access data: in production the provider's own (user code, password, city hall and taxpayer
// CNPJ from the note's provider); in homologation the test environment's city hall
// "00.000.000/0000-00" with the shop's own login and CNPJ where it has them, else the test
// environment's access data of the provider file (AcessoHomologacao, set by the caller), with an
// alert when neither is there. The user code and the password are whole numbers (a login that is
// absent or no number refuses the RPS); as credentials they never appear in an alert line.
#pragma once
#include <string>

#include "nfse_legacy/config/pnfs_configuracoes.h"
#include "nfse_legacy/escrita/pnfs_nfse_w.h"

namespace orvo::nfse_legacy {

class TNFSeW_WebFisco : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  std::string ClassName() const override { return "TNFSeW_WebFisco"; }
  // The digits of NFSe.InfID.ID (which this writer does not set) followed by ".xml".
  std::string ObterNomeArquivo() override;
  bool GerarXml() override;

  // The test environment's access data, from the provider file.
  TConfigAcessoHomologacao AcessoHomologacao;
  // The shop's city-hall login (whole numbers, as WebFisco gives them), before the note's own; a
  // login that is absent or no number refuses the RPS.
  std::string UsuarioWeb, SenhaWeb;

 private:
  void GerarAcesso(bool optante);
  // One field with the layout's attribute (or none); the minimum 1 and occurrence 1 of every field.
  void Campo(dfe::TOrvoTipoCampo Tipo, std::string_view Tag, int Tamanho, const rtl::Variant& Valor,
             bool ComAtributo = true);
  // A credential field: its value never reaches the alert lines.
  void CampoSecreto(std::string_view Tag, int Tamanho, int64_t Valor);
};

}  // namespace orvo::nfse_legacy
