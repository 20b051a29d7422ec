// nfse/national/nfse_w_padrao_nacional.h — the writer of the national NFS-e layout: the DPS
// (Declaração de Prestação de Serviço) a provider signs and sends to the national environment,
// and the whole NFS-e document that the national environment returns, with its access key, which
// the municipalities' own-API writers derived from this class write for their services.
//
// Field problems never stop the writer: sizes, missing required values and invalid CNPJ/CPF check
// digits become lines of ListaDeAlertas, and the element is still written as far as the field
// rules allow. The only thing it changes in the note is InfID.ID (and, for an NFS-e, the
// incidence municipality of the IBS/CBS totals when the note holds none).
#pragma once
#include <string>

#include "nfse/xml/nfse_xml_writer.h"

namespace orvo::nfse {

class TNFSeW_PadraoNacional : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;

  // The DPS of the note as the document root ("DPS" with "infDPS"); true.
  bool GerarXml() override;

  // The layout version written in the "versao" attribute ("1.00", "1.01" ...).
  std::string FpVersao;

  // ---- A municipality's own API: its row's options (AjustarEscrita) ----------------------------
  // The whole NFS-e document ("NFSe" with "infNFSe" and the DPS inside, GravarNFSe) as the root,
  // in place of the DPS.
  bool GerarNFSeInteira = false;
  // Whether "prest" names the provider ("xNome") also when the provider issues the note itself
  // (the national rule leaves it out then; the address stays out either way).
  bool NomeDoPrestadorSempre = false;
  // The occurrence of "pAliq" in "tribMun" for the note (a municipality's own API may write the
  // zero rate); none: 0 (left out when zero), the national layout's.
  int16_t (*OcorrenciaAliquotaTribMun)(const TNFSeW_PadraoNacional& AEscritor) = nullptr;

  // The 42 characters of the DPS id: municipality (7), inscription type (1 for a CPF, else 2),
  // document (14), series (5) and number (15), each left-filled with zeros.
  std::string ComporIdDps();
  // The 50 digits of the NFS-e access key: municipality (7), "1", inscription type (1), document
  // (14), NFS-e number (13), "YYMM" of the issue in the provider's state, sequence (9) and the
  // modulo-11 check digit.
  std::string ComporChaveNFSe();
  // The "NFSe" element with its "infNFSe" and the embedded DPS, detached (a derived writer makes
  // it its document root).
  TNode GravarNFSe();

  // ---- Virtual operations, in slot order -------------------------------------------------------
  // The "DPS" element for embedding in an NFS-e (its id attribute empty with IDDPSVazio).
  virtual TNode GravarDPS();
  virtual TNode GravarInfDPS();
  virtual TNode GravarPrest();
  virtual TNode GravarServ();
  virtual TNode GravarObra();
  // The foreign address of the construction site (no country).
  virtual TNode GravarEndExt();
  // The supplier of one deduction document, by its index.
  virtual TNode GravarFornec(int Indice);
  virtual TNode GravarTribMun();

 protected:
  // "DPS" + id in InfID.ID (emptied with IDDPSVazio when embedding), then the "DPS" element.
  TNode NovoDPS(bool AEmbutido);
  TNode GravarInfNFSe();
  TNode GravarEmit();
  TNode GravarValoresNFSe();
  TNode GravarSubst();
  TNode GravarRegTrib();
  TNode GravarToma();
  TNode GravarInterm();
  TNode GravarExigSusp();
  TNode GravarBM();
  TNode GravarTribFed();
  TNode GravarTotTrib();
  TNode GravarValores();
  TNode GravarComExt();
  TNode GravarLsadppu();
  TNode GravarAtvEvento();
  TNode GravarInfoCompl();
  TNode GravarDocumentosDeducao();
  // A party (taker, intermediary, supplier): identification, CAEPF, IM, name, address, contact.
  TNode GravarParte(std::string_view ATag, const TIdentificacao& AId, const std::string& ARazaoSocial,
                    const TEndereco& AEndereco, const TContato& AContato);
  // The "end" of a party: "endNac" when it has a municipality, else "endExt"; nothing when it has
  // neither a municipality nor a country.
  TNode GravarEnderecoParte(const TEndereco& AEndereco);
  // "endNac" (municipality and CEP) and "endExt" (with the country when AComPais).
  TNode NovoEndNac(const TEndereco& AEndereco);
  TNode NovoEndExt(const TEndereco& AEndereco, bool AComPais);
  // The "end" of the construction site or of the event: "endExt" (no country) when AExterior,
  // else "CEP"; then the street.
  TNode GravarEnderecoSimples(const TEndereco& AEndereco, bool AExterior);
  void GravarRua(dfe::TOrvoXmlNode& ANo, const TEndereco& AEndereco);
  void GravarIdentificacao(dfe::TOrvoXmlNode& ANo, const TIdentificacao& AId);
  // Date-time and its zone: the offset it was read with, else that of the provider's state
  // ("YYYY-MM-DDThh:nn:ss-03:00").
  std::string DataHoraComFuso(TDateTime ADataHora, const std::string& AFuso = std::string()) const;
  // The municipality of issue: cLocEmi, else that of the issuer by tpEmit.
  std::string MunicipioDeEmissao() const;
  bool TemIBSCBS() const;
};

}  // namespace orvo::nfse
