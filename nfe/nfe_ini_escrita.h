// nfe/nfe_ini_escrita.h — what the two writers of the NF-e INI form have in common: the
// component's (nfe/nfe_ini_writer.h) and the monitor's answer to "lernfe"
// (monitor/nfe/escritor_ini_nfe.h). Both write the same form; the monitor's writes fewer
// sections and keys and names many keys its own older way. The groups they write alike (the
// same keys, in the same order, under the same rules) are written here once; each writer
// derives from TEscritaIniNFe and gives the few things in which its form differs:
// - where a key's line goes (each writer keeps its own INI text);
// - an amount held with four decimals, written as the value it stands for;
// - the date-time fields of the groups written here (the free-lance form's dates, a medicine's
//   batch dates, an instalment's due date, the protocol's receipt): the component writes the
//   date and the time (the time left out at midnight), the monitor's form the date alone.
// A group whose keys or rules differ between the two stays with its writer.
#pragma once
#include <charconv>
#include <string>
#include <string_view>

#include "nfe/model/nfe_classes.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_time.h"

namespace orvo::nfe {

// The names under which a form writes the keys of a group that the two forms write alike but
// name differently (the monitor's form says "Logradouro" for xLgr, "ValorBase" for vBC...).
// Each member is named after the model's field; keys whose name both forms share are not here.
struct TChavesEndereco {
  std::string_view xLgr, nro, xCpl, xBairro, cMun, xMun, cPais, xPais;
};
struct TChavesEmitente {
  std::string_view CNPJCPF, xNome, xFant;
  TChavesEndereco Endereco;
};
// The carrier's group, its withheld ICMS and the volumes.
struct TChavesTransporte {
  std::string_view modFrete, CNPJCPF, xNome, xEnder, xMun, vServ, vBCRet, pICMSRet, vICMSRet, cMunFG;
  std::string_view qVol, esp, nVol, pesoL, pesoB;
};
// The invoice and its instalments.
struct TChavesCobranca {
  std::string_view nFat, vOrig, vDesc, vLiq, nDup, dVenc, vDup;
};
// The additional information and its observations.
struct TChavesObservacoes {
  std::string_view infAdFisco, infCpl, xCampo, xTexto;
};
// The value keys of PIS or COFINS: the base, the rate on it, the quantity, the amount per
// unit and the tax.
struct TChavesContribuicao {
  std::string_view vBC, aliquota, qBCProd, vAliqProd, valor;
};

class TEscritaIniNFe {
 public:
  TEscritaIniNFe(const TEscritaIniNFe&) = delete;
  TEscritaIniNFe& operator=(const TEscritaIniNFe&) = delete;
  virtual ~TEscritaIniNFe() = default;

 protected:
  // Binds the writing to the document (not owned).
  explicit TEscritaIniNFe(const TNFe& nfe) : NFe(nfe) {}

  // ---- What each form does its own way -----------------------------------------------------

  // One "key=value" line of the section, the value as it stands.
  virtual void Texto(std::string_view secao, std::string_view chave, std::string_view valor) = 0;
  // An amount, quantity or rate held with four decimals, written as the value it stands for
  // in the general form with "," ("10,5", "0").
  virtual void Valor(std::string_view secao, std::string_view chave, Currency valor) = 0;
  // A date-time field of the groups written here.
  virtual void DataHora(std::string_view secao, std::string_view chave, TDateTime valor) = 0;
  // The name of a numbered section: the prefix and the entry's position with three digits at
  // least (a longer number is written whole, so entry 1000 never overwrites entry 1).
  std::string NomeDaSecao(std::string_view prefixo, int numero) const;

  // ---- Values both forms write alike -------------------------------------------------------

  // Decimal digits, a minus sign before a negative number.
  void Inteiro(std::string_view secao, std::string_view chave, int valor) {
    char buffer[16];
    const char* fim = std::to_chars(buffer, buffer + sizeof buffer, valor).ptr;
    Texto(secao, chave, std::string_view(buffer, static_cast<size_t>(fim - buffer)));
  }
  // A floating value in the general form with the Brazilian separator: "10,5", "4", "0".
  void Real(std::string_view secao, std::string_view chave, double valor);
  // The date alone, "dd/mm/yyyy"; an unset date is 30/12/1899.
  void Data(std::string_view secao, std::string_view chave, TDateTime valor);
  // A section of an entry of a sub-list: the parent's position, then the entry's.
  std::string NomeDaSecao(std::string_view prefixo, int numero, int subNumero) const {
    return NomeDaSecao(prefixo, numero) + NomeDaSecao("", subNumero);
  }

  // ---- Groups both forms write alike -------------------------------------------------------

  // infNFe: the document's Id and its layout version.
  void EscreverInfNFe();
  // NFRefnnn, one number per referenced document. The kind of a reference is the first of its
  // identifying fields filled; a reference of no kind writes nothing but keeps its number.
  // `comRefNFeSig`: the form knows the signed-NF-e reference (refNFeSig), tried right after
  // refNFe; without it such a reference is of the next kind that is filled.
  void EscreverReferencias(bool comRefNFeSig);
  // Avulsa, when the issuing agency's CNPJ is filled.
  void EscreverAvulsa();
  // Veiculonnn, when the chassis is filled. `tambemNomesAntigos`: the cylinder capacity and
  // the traction capacity are written also under their older names, CM3 before Cilin and
  // CMKG before CMT.
  void EscreverVeiculo(int n, const TveicProd& v, bool tambemNomesAntigos);
  // Medicamentonnnmmm, every medicine of the item. `anvisaDesde400`: from layout 4.00 a
  // medicine is written as its ANVISA code (or the reason of its exemption); otherwise, and
  // before 4.00, as its batch. vPMC always.
  void EscreverMedicamentos(int n, const TProd& prod, bool anvisaDesde400);
  // Armannnmmm, every weapon of the item.
  void EscreverArmas(int n, const TProd& prod);
  // ICMSCombnnn, and ICMSInternnn and ICMSConsnnn when they have a base.
  void EscreverICMSDoCombustivel(int n, const TComb& comb);
  // retTrib.
  void EscreverRetTrib();
  // cana, with its daily supplies forDiannn and deductions deducnnn.
  void EscreverCana();
  // procNFe, the protocol of the document.
  void EscreverProtocolo();

  // ---- Groups both forms write alike under names of their own ------------------------------

  // The address keys of a party.
  void EscreverEndereco(std::string_view secao, const TEndereco& e, const TChavesEndereco& chaves);
  // Emitente.
  void EscreverEmitente(const TChavesEmitente& chaves);
  // Transportador, then every trailer (Reboquennn) and every volume (Volumennn), each volume
  // followed by its seals (Lacrennnmmm).
  void EscreverTransporte(const TChavesTransporte& chaves);
  // Fatura, then every instalment (Duplicatannn).
  void EscreverCobranca(const TChavesCobranca& chaves);
  // DadosAdicionais, then the taxpayer's observations (InfAdicnnn), the fisco's (ObsFisconnn)
  // and the process references (procRefnnn). `comTpAto`: a process reference also has its act
  // type (tpAto).
  void EscreverObservacoes(const TChavesObservacoes& chaves, bool comTpAto);
  // The CST of PIS or COFINS, then its value keys by the tax situation: rate on a base
  // ("01", "02"), amount per unit ("03"), both ("99"), none otherwise.
  void EscreverContribuicao(std::string_view secao, const std::string& cst, const TChavesContribuicao& chaves,
                            Currency vBC, Currency aliquota, Currency qBCProd, Currency vAliqProd, Currency valor);

  const TNFe& NFe;
};

}  // namespace orvo::nfe
